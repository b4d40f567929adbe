/*
 * Collects the addresses of the three dialog templates in one constant table.
 */
#include "res/dlg102.h"
#include "res/dlg103.h"
#include "res/dlg105.h"
#include "res/resources.h"

namespace sorvane::res {

const std::array<const platform::DialogTemplate*, 3> kDialogTemplates{&kDialog102, &kDialog103, &kDialog105};

}  // namespace sorvane::res
