#include "res/dlg102.h"

#include "platform/types.h"

namespace sorvane::res {

namespace {

using namespace dlg102;
using platform::ControlKind;
using platform::DialogControl;

constexpr std::uint32_t kTabs = WS_CHILD | WS_VISIBLE | TCS_FLATBUTTONS | TCS_HOTTRACK | TCS_BUTTONS | TCS_FIXEDWIDTH;
constexpr std::uint32_t kPicture = WS_CHILD | WS_VISIBLE | SS_BITMAP;

constexpr DialogControl kControls[] = {
    {IDC_TAB, ControlKind::TabControl, kTabs, 0, 19, 355, 267, nullptr},
    {-1, ControlKind::Picture, kPicture, 354, 41, 154, 235, nullptr, IDB_DIAGRAM},
    {-1, ControlKind::Picture, kPicture, 256, 0, 255, 37, nullptr, IDB_BANNER},
};

// A fixed popup with caption and system menu, no minimise box.
constexpr std::uint32_t kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT;

}  // namespace

const platform::DialogTemplate kDialog102{
    IDD_MAIN, 0, 0, 514, 287, kStyle, WS_EX_APPWINDOW, "Sorvane", "MS Shell Dlg", 9, kControls, {}};

}  // namespace sorvane::res
