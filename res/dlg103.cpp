#include "res/dlg103.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/types.h"
#include "presets/presets.h"

namespace sorvane::res {

using namespace platform;  // the layer's styles, ids and prompt ids

namespace {

using namespace dlg103;
using platform::ControlKind;
using platform::DialogControl;
using platform::DialogInitItem;

constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kLabel = kChild | SS_LEFT | WS_GROUP;
constexpr std::uint32_t kFrame = kChild | BS_GROUPBOX;
constexpr std::uint32_t kList = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr std::uint32_t kEditableList = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr std::uint32_t kBox = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// The report wraps at the box's width: no scroll bars, no horizontal scrolling.
constexpr std::uint32_t kReport = kChild | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | WS_BORDER | WS_TABSTOP;

// The rows (positions in kControls) of the labels that name and describe the boxes and lists;
// checked against their texts below.
enum Row : int {
  kModelLabel = 1, kDensityLabel, kAlphaLabel, kBetaLabel, kOrderLabel, kCenterWaveLabel, kCcdLabel, kFocalLabel,
  kPixelSizeLabel, kPixelCountLabel, kSlitLabel,
  kDensityUnit = 17,
  kCenterWaveUnit = 24, kSlitUnit, kPixelSizeUnit, kFocalUnit,
  kResultFrame = 29,
};

// Template order is also the tab order and decides where radio groups end. A box or list is read
// out by the label of its row and described by its unit label, spoken as words ("nm" as 纳米).
constexpr DialogControl kControls[] = {
    {-1, ControlKind::GroupBox, kFrame, 0, 0, 343, 241, nullptr},
    {-1, ControlKind::Static, kLabel, 14, 13, 31, 8, "谱仪型号:"},
    {-1, ControlKind::Static, kLabel, 14, 42, 35, 8, "光栅刻线N:"},
    {-1, ControlKind::Static, kLabel, 14, 62, 28, 8, "入射角α:"},
    {-1, ControlKind::Static, kLabel, 14, 83, 28, 8, "衍射角β:"},
    {-1, ControlKind::Static, kLabel, 14, 105, 36, 8, "衍射级次m:"},
    {-1, ControlKind::Static, kLabel, 14, 126, 36, 8, "中心波长 λ:"},
    {-1, ControlKind::Static, kLabel, 174, 13, 30, 8, "CCD型号:"},
    {-1, ControlKind::Static, kLabel, 174, 41, 17, 8, "焦距:"},
    {-1, ControlKind::Static, kLabel, 174, 66, 30, 8, "CCD像元:"},
    {-1, ControlKind::Static, kLabel, 174, 91, 24, 8, "像元数:"},
    {-1, ControlKind::Static, kLabel, 174, 116, 31, 8, "入射狭缝:"},
    {IDC_MODEL, ControlKind::ComboBox, kList, 60, 10, 48, 97, nullptr, 0, {.nameRow = kModelLabel}},
    {IDC_CCD, ControlKind::ComboBox, kList, 212, 10, 54, 82, nullptr, 0, {.nameRow = kCcdLabel}},
    {IDC_ALPHA, ControlKind::Edit, kBox, 60, 59, 40, 14, nullptr, 0, {.nameRow = kAlphaLabel, .keepsLabel = true}},
    {IDC_BETA, ControlKind::Edit, kBox, 60, 80, 40, 14, nullptr, 0, {.nameRow = kBetaLabel}},
    {IDC_CENTER_WAVE, ControlKind::Edit, kBox, 60, 125, 40, 14, nullptr, 0,
     {.nameRow = kCenterWaveLabel, .descriptionRow = kCenterWaveUnit, .description = "纳米"}},
    {-1, ControlKind::Static, kLabel, 116, 40, 19, 8, "mm-1"},
    {IDC_FOCAL, ControlKind::Edit, kBox, 212, 39, 40, 14, nullptr, 0, {.nameRow = kFocalLabel, .descriptionRow = kFocalUnit, .description = "毫米"}},
    {IDC_PIXEL_SIZE, ControlKind::Edit, kBox, 212, 63, 40, 14, nullptr, 0,
     {.nameRow = kPixelSizeLabel, .descriptionRow = kPixelSizeUnit, .description = "微米"}},
    {IDC_SLIT, ControlKind::Edit, kBox, 212, 114, 40, 14, nullptr, 0, {.nameRow = kSlitLabel, .descriptionRow = kSlitUnit, .description = "微米"}},
    {IDC_PIXEL_COUNT, ControlKind::Edit, kBox, 212, 89, 40, 14, nullptr, 0, {.nameRow = kPixelCountLabel}},
    {IDC_ALPHA_UNIT, ControlKind::ComboBox, kList, 116, 60, 30, 94, nullptr, 0,
     {.nameRow = kAlphaLabel, .description = "入射角α的单位"}},
    {IDC_BETA_UNIT, ControlKind::ComboBox, kList, 116, 81, 30, 100, nullptr, 0, {.nameRow = kBetaLabel}},
    {-1, ControlKind::Static, kLabel, 116, 129, 11, 8, "nm"},
    {-1, ControlKind::Static, kLabel, 261, 118, 11, 8, "um"},
    {-1, ControlKind::Static, kLabel, 261, 65, 11, 8, "um"},
    {-1, ControlKind::Static, kLabel, 261, 41, 12, 8, "mm"},
    {IDC_DENSITY, ControlKind::ComboBox, kEditableList, 60, 39, 48, 89, nullptr, 0,
     {.nameRow = kDensityLabel, .descriptionRow = kDensityUnit, .description = "每毫米"}},
    {-1, ControlKind::GroupBox, kFrame, 14, 144, 275, 62, "结果输出"},
    {IDC_CALCULATE, ControlKind::PushButton, kChild | BS_PUSHBUTTON | WS_TABSTOP, 290, 148, 49, 58, "计算"},
    {IDC_RESULT, ControlKind::Edit, kReport, 23, 155, 259, 46, nullptr, 0, {.nameRow = kResultFrame}},
    {IDC_ORDER, ControlKind::ComboBox, kEditableList, 59, 104, 48, 90, nullptr, 0, {.nameRow = kOrderLabel}},
    {-1, ControlKind::Static, kLabel, 14, 211, 323, 29,
     "请在谱仪型号和CCD型号中进行选择，预设参数会自动填充，点击计算按钮可以得到对应结果，参数也可进行修改计算，"
     "其中在自定义模型中光栅参数的入射角，衍射角，中心波长需要由光栅计算功能确定3者关系，"
     "其余模型中只需输入中心波长即可。"},
};

constexpr bool Reads(int row, std::string_view text) { return platform::RowText(kControls, row) == text; }
static_assert(Reads(kModelLabel, "谱仪型号:") && Reads(kDensityLabel, "光栅刻线N:") && Reads(kAlphaLabel, "入射角α:") &&
              Reads(kBetaLabel, "衍射角β:") && Reads(kOrderLabel, "衍射级次m:") && Reads(kCenterWaveLabel, "中心波长 λ:") &&
              Reads(kCcdLabel, "CCD型号:") && Reads(kFocalLabel, "焦距:") && Reads(kPixelSizeLabel, "CCD像元:") &&
              Reads(kPixelCountLabel, "像元数:") && Reads(kSlitLabel, "入射狭缝:"));
static_assert(Reads(kDensityUnit, "mm-1") && Reads(kCenterWaveUnit, "nm") && Reads(kFocalUnit, "mm") &&
              Reads(kResultFrame, "结果输出"));
// The two "um" labels: the slit's sits by the slit box, the pixel size's by the pixel-size box.
static_assert(Reads(kSlitUnit, "um") && kControls[kSlitUnit].y == 118 && Reads(kPixelSizeUnit, "um") &&
              kControls[kPixelSizeUnit].y == 65);

using sorvane::CcdNames;
using sorvane::SpectrometerModelNames;

// The model and detector entries are the preset rows' names, in row order.
constexpr DialogInitItem kInitItems[] = {
    {IDC_MODEL, SpectrometerModelNames[0].data()},
    {IDC_MODEL, SpectrometerModelNames[1].data()},
    {IDC_MODEL, SpectrometerModelNames[2].data()},
    {IDC_MODEL, SpectrometerModelNames[3].data()},
    {IDC_MODEL, SpectrometerModelNames[4].data()},
    {IDC_CCD, CcdNames[0].data()},
    {IDC_CCD, CcdNames[1].data()},
    {IDC_ALPHA_UNIT, "度"},
    {IDC_ALPHA_UNIT, "弧度"},
    {IDC_BETA_UNIT, "度"},
    {IDC_BETA_UNIT, "弧度"},
    {IDC_DENSITY, "150"},
    {IDC_DENSITY, "300"},
    {IDC_DENSITY, "600"},
    {IDC_DENSITY, "1200"},
    {IDC_DENSITY, "1800"},
    {IDC_DENSITY, "2400"},
    {IDC_ORDER, "-3"},
    {IDC_ORDER, "-2"},
    {IDC_ORDER, "-1"},
    {IDC_ORDER, "0"},
    {IDC_ORDER, "1"},
    {IDC_ORDER, "2"},
    {IDC_ORDER, "3"},
};

constexpr std::size_t EntriesOf(int listId) {
  return static_cast<std::size_t>(
      std::count_if(std::begin(kInitItems), std::end(kInitItems), [listId](const DialogInitItem& item) { return item.controlId == listId; }));
}
// A model or detector is a preset row and a list entry: adding one without the other fails here.
static_assert(EntriesOf(IDC_MODEL) == sorvane::SpectrometerPresets.size());
static_assert(EntriesOf(IDC_CCD) == sorvane::CcdPresets.size());

}  // namespace

const platform::DialogTemplate kDialog103{IDD_VORSACAL, 0, 0, 349, 248, WS_CHILD | WS_VISIBLE | DS_SHELLFONT,
                                          WS_EX_APPWINDOW, nullptr, "MS Shell Dlg", 9, kControls, kInitItems};

}  // namespace sorvane::res
