#include "res/dlg102.h"

#include "platform/types.h"

namespace sorvane::res {

namespace {

constexpr DialogControl kControls[] = {
    {IDC_TAB, ControlKind::TabControl, 0x50000548, 0, 19, 355, 267, nullptr},
    {-1, ControlKind::Picture, 0x5000000E, 354, 41, 154, 235, nullptr, IDB_DIAGRAM},
    {-1, ControlKind::Picture, 0x5000000E, 256, 0, 255, 37, nullptr, IDB_BANNER},
};

}  // namespace

const DialogTemplate kDialog102{102,        0,         0,         514, 287, 0x90C800C8, 0x00040000, "Sorvane",
                                "MS Shell Dlg", 9,      kControls, {}};

}  // namespace sorvane::res
