#pragma once

#include "res/dlgtemplate.h"

namespace sorvane::res {

extern const DialogTemplate kDialog105;

}  // namespace sorvane::res
