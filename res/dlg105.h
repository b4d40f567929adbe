#pragma once

#include "platform/dlgtemplate.h"

namespace sorvane::res {

extern const platform::DialogTemplate kDialog105;

// Controls of template 105, the grating and conversion page.
namespace dlg105 {
inline constexpr unsigned IDD_WAVECAL = 105;
inline constexpr int IDC_CALC_CONVERT = 1020;   // conversion Calculate
inline constexpr int IDC_DEGREES = 1022;        // starts the angle-unit group
inline constexpr int IDC_RADIANS = 1023;
inline constexpr int IDC_SOLVE_ALPHA = 1024;    // starts the target group
inline constexpr int IDC_SOLVE_BETA = 1025;
inline constexpr int IDC_SOLVE_WAVELENGTH = 1026;
inline constexpr int IDC_ALPHA = 1027;
inline constexpr int IDC_BETA = 1028;
inline constexpr int IDC_WAVELENGTH = 1029;
inline constexpr int IDC_ORDER = 1030;          // editable order list
inline constexpr int IDC_DENSITY = 1031;        // groove density, last in the tab order
inline constexpr int IDC_CALC_GRATING = 1032;   // grating Calculate
inline constexpr int IDC_RELATIVE = 1033;       // starts the wavenumber-mode group
inline constexpr int IDC_ABSOLUTE = 1034;
inline constexpr int IDC_LASER = 1035;
inline constexpr int IDC_RAW_VALUE = 1036;
inline constexpr int IDC_RESULT_VALUE = 1037;   // written, never read
inline constexpr int IDC_FROM_UNIT = 1038;
inline constexpr int IDC_TO_UNIT = 1039;
}  // namespace dlg105

}  // namespace sorvane::res
