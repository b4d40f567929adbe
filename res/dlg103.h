#pragma once

#include "res/dlgtemplate.h"

namespace sorvane::res {

extern const DialogTemplate kDialog103;

}  // namespace sorvane::res
