#include "res/dlg102.h"

#include "platform/types.h"

namespace sorvane::res {

using namespace platform;  // the layer's styles, ids and prompt ids

namespace {

using namespace dlg102;
using platform::ControlKind;
using platform::DialogControl;

constexpr std::uint32_t kTabs = WS_CHILD | WS_VISIBLE | TCS_FLATBUTTONS | TCS_HOTTRACK | TCS_BUTTONS | TCS_FIXEDWIDTH;
constexpr std::uint32_t kPicture = WS_CHILD | WS_VISIBLE | SS_BITMAP;

// The pictures show no text of their own; a screen reader reads what they show.
constexpr DialogControl kControls[] = {
    {IDC_TAB, ControlKind::TabControl, kTabs, 0, 19, 355, 267, nullptr},
    {-1, ControlKind::Picture, kPicture, 354, 41, 154, 235, nullptr, IDB_DIAGRAM,
     {.name = "光路示意图",
      .description = "光从入射狭缝经准直反射镜射到光栅，再经聚焦反射镜到达CCD；图中标出光栅法线、入射角α、衍射角β和角ψ。"}},
    {-1, ControlKind::Picture, kPicture, 256, 0, 255, 37, nullptr, IDB_BANNER,
     {.name = "Sorvane 光栅光谱仪计算器", .description = "横幅：谱仪参数 · 光栅方程 · 单位换算"}},
};

// A fixed popup with caption and system menu, no minimise box.
constexpr std::uint32_t kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT;

}  // namespace

const platform::DialogTemplate kDialog102{
    IDD_MAIN, 0, 0, 514, 287, kStyle, WS_EX_APPWINDOW, "Sorvane", "MS Shell Dlg", 9, kControls, {}};

}  // namespace sorvane::res
