#include "res/dlg103.h"

#include "platform/types.h"

namespace sorvane::res {

// Placeholder until the page's controls are laid out.
const DialogTemplate kDialog103{103, 0, 0, 349, 248, WS_CHILD | WS_VISIBLE | DS_SHELLFONT, WS_EX_APPWINDOW,
                                nullptr, "MS Shell Dlg", 9, {}, {}};

}  // namespace sorvane::res
