#include "res/dlg105.h"

#include <string_view>

#include "platform/types.h"

namespace sorvane::res {

using namespace platform;  // the layer's styles, ids and prompt ids

namespace {

using namespace dlg105;
using platform::DialogControl;
using platform::DialogInitItem;

constexpr std::uint32_t kBase = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kGroupBox = kBase | BS_GROUPBOX;
constexpr std::uint32_t kFirstRadio = kBase | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr std::uint32_t kRadio = kBase | BS_AUTORADIOBUTTON;
constexpr std::uint32_t kEdit = kBase | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
// WS_GROUP on every label ends the radio group before it.
constexpr std::uint32_t kLabel = kBase | SS_LEFT | WS_GROUP;
constexpr std::uint32_t kEditableList = kBase | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr std::uint32_t kPickList = kBase | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr std::uint32_t kButton = kBase | BS_PUSHBUTTON | WS_TABSTOP;

using K = platform::ControlKind;

// The rows (positions in kControls) whose texts name and describe the boxes and lists: a box of the
// grating group is named by the radio button in front of it. Checked against their texts below.
enum Row : int {
  kSolveAlphaRadio = 5, kSolveBetaRadio, kSolveWavelengthRadio,
  kOrderLabel = 11, kDensityLabel = 13, kWavelengthUnit, kDensityUnit,
  kLaserLabel = 19, kRawValueLabel, kResultValueLabel, kLaserUnit = 23,
};

// Template order is tab order and the order radio groups are counted in; the density box comes
// last although it sits in the left group. A group's name is read out with its buttons.
constexpr DialogControl kControls[] = {
    {-1, K::GroupBox, kGroupBox, 0, 0, 343, 241, nullptr},
    {-1, K::GroupBox, kGroupBox, 15, 9, 137, 206, "光栅计算"},
    {-1, K::GroupBox, kGroupBox, 174, 9, 151, 206, "波长波数转换"},
    {IDC_DEGREES, K::RadioButton, kFirstRadio, 53, 26, 23, 10, "度", 0, {.groupName = "角度单位"}},
    {IDC_RADIANS, K::RadioButton, kRadio, 97, 26, 30, 10, "弧度"},
    {IDC_SOLVE_ALPHA, K::RadioButton, kFirstRadio, 22, 50, 37, 10, "入射角", 0, {.groupName = "待计算的参数"}},
    {IDC_SOLVE_BETA, K::RadioButton, kRadio, 23, 75, 37, 10, "衍射角"},
    {IDC_SOLVE_WAVELENGTH, K::RadioButton, kRadio, 22, 98, 43, 10, "中心波长"},
    {IDC_ALPHA, K::Edit, kEdit, 66, 50, 40, 14, nullptr, 0, {.nameRow = kSolveAlphaRadio}},
    {IDC_BETA, K::Edit, kEdit, 66, 73, 40, 14, nullptr, 0, {.nameRow = kSolveBetaRadio}},
    {IDC_WAVELENGTH, K::Edit, kEdit, 66, 96, 40, 14, nullptr, 0,
     {.nameRow = kSolveWavelengthRadio, .descriptionRow = kWavelengthUnit, .description = "纳米"}},
    {-1, K::Static, kLabel, 25, 130, 28, 8, "衍射级次"},
    {IDC_ORDER, K::ComboBox, kEditableList, 66, 127, 48, 76, nullptr, 0, {.nameRow = kOrderLabel}},
    {-1, K::Static, kLabel, 26, 157, 22, 8, "刻线数"},
    {-1, K::Static, kLabel, 120, 101, 11, 8, "nm"},
    {-1, K::Static, kLabel, 120, 158, 19, 8, "mm-1"},
    {IDC_CALC_GRATING, K::PushButton, kButton, 94, 187, 50, 14, "计算", 0,
     {.description = "光栅计算：解光栅方程，求“待计算的参数”中选中的入射角、衍射角或中心波长"}},
    {IDC_RELATIVE, K::RadioButton, kFirstRadio, 200, 28, 43, 10, "相对波数", 0, {.groupName = "波数类型"}},
    {IDC_ABSOLUTE, K::RadioButton, kRadio, 253, 28, 43, 10, "绝对波数"},
    {-1, K::Static, kLabel, 190, 60, 28, 8, "激光波长"},
    {-1, K::Static, kLabel, 190, 90, 22, 8, "原始值"},
    {-1, K::Static, kLabel, 190, 121, 22, 8, "结果值"},
    {IDC_LASER, K::Edit, kEdit, 226, 58, 40, 14, nullptr, 0, {.nameRow = kLaserLabel, .descriptionRow = kLaserUnit, .description = "纳米"}},
    {-1, K::Static, kLabel, 278, 61, 11, 8, "nm"},
    {IDC_RAW_VALUE, K::Edit, kEdit, 226, 86, 40, 14, nullptr, 0, {.nameRow = kRawValueLabel}},
    {IDC_RESULT_VALUE, K::Edit, kEdit, 226, 116, 40, 14, nullptr, 0, {.nameRow = kResultValueLabel}},
    {IDC_FROM_UNIT, K::ComboBox, kPickList, 278, 87, 32, 82, nullptr, 0, {.nameRow = kRawValueLabel}},
    {IDC_TO_UNIT, K::ComboBox, kPickList, 278, 116, 31, 73, nullptr, 0, {.nameRow = kResultValueLabel}},
    {IDC_CALC_CONVERT, K::PushButton, kButton, 269, 187, 50, 14, "计算", 0,
     {.description = "波长波数转换：把原始值换算为结果值所选的单位"}},
    {IDC_DENSITY, K::Edit, kEdit, 66, 154, 40, 14, nullptr, 0, {.nameRow = kDensityLabel, .descriptionRow = kDensityUnit, .description = "每毫米"}},
    // Full-width colon and commas; six blanks before "2" and two after it.
    {-1, K::Static, kLabel, 15, 219, 311, 16,
     "使用提示：1 光栅计算中，将待计算的参数前选中，即可进行求解，有且仅能进行一个参数求解。      2  "
     "波长波数转换中，在结果值的后面选择目标转换的单位，在绝对波数的计算中，激光波长不起作用。"},
};

constexpr bool Reads(int row, std::string_view text) { return platform::RowText(kControls, row) == text; }
static_assert(Reads(kSolveAlphaRadio, "入射角") && Reads(kSolveBetaRadio, "衍射角") &&
              Reads(kSolveWavelengthRadio, "中心波长") && Reads(kOrderLabel, "衍射级次") && Reads(kDensityLabel, "刻线数") &&
              Reads(kLaserLabel, "激光波长") && Reads(kRawValueLabel, "原始值") && Reads(kResultValueLabel, "结果值"));
// Units: the nm by the wavelength box and the one by the laser box, the mm-1 by the density box.
static_assert(Reads(kWavelengthUnit, "nm") && kControls[kWavelengthUnit].y == 101 && Reads(kLaserUnit, "nm") &&
              kControls[kLaserUnit].y == 61 && Reads(kDensityUnit, "mm-1"));

// List entries in the order they are added; a unit's index is its WaveUnit value.
constexpr DialogInitItem kInitItems[] = {
    {IDC_ORDER, "-3"},       {IDC_ORDER, "-2"},     {IDC_ORDER, "-1"},    {IDC_ORDER, "0"},
    {IDC_ORDER, "1"},        {IDC_ORDER, "2"},      {IDC_ORDER, "3"},     {IDC_FROM_UNIT, "nm"},
    {IDC_FROM_UNIT, "cm-1"}, {IDC_FROM_UNIT, "eV"}, {IDC_TO_UNIT, "nm"},  {IDC_TO_UNIT, "cm-1"},
    {IDC_TO_UNIT, "eV"},
};

}  // namespace

const platform::DialogTemplate kDialog105{dlg105::IDD_WAVECAL, 0, 0, 349, 248, WS_CHILD | WS_VISIBLE | DS_SHELLFONT,
                                WS_EX_APPWINDOW, nullptr, "MS Shell Dlg", 9, kControls, kInitItems};

}  // namespace sorvane::res
