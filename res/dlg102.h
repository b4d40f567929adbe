#pragma once

#include "res/dlgtemplate.h"

namespace sorvane::res {

inline constexpr int IDC_TAB = 1000;
inline constexpr unsigned IDB_DIAGRAM = 137, IDB_BANNER = 136, IDR_MAINFRAME = 128;

extern const DialogTemplate kDialog102;

}  // namespace sorvane::res
