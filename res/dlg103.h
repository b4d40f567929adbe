#pragma once

#include "platform/dlgtemplate.h"

namespace sorvane::res {

extern const platform::DialogTemplate kDialog103;

// Controls of template 103 that the spectrometer page addresses.
namespace dlg103 {
inline constexpr unsigned IDD_VORSACAL = 103;
inline constexpr int IDC_MODEL = 1004;         // spectrometer model list
inline constexpr int IDC_CCD = 1006;           // detector list
inline constexpr int IDC_ALPHA = 1008;         // incidence angle
inline constexpr int IDC_BETA = 1010;          // diffraction angle
inline constexpr int IDC_CENTER_WAVE = 1011;   // centre wavelength, nm
inline constexpr int IDC_FOCAL = 1012;         // focal length, mm
inline constexpr int IDC_PIXEL_SIZE = 1013;    // pixel size, um
inline constexpr int IDC_SLIT = 1014;          // entrance slit, um
inline constexpr int IDC_PIXEL_COUNT = 1015;   // pixel count
inline constexpr int IDC_ALPHA_UNIT = 1016;    // unit list of the incidence angle
inline constexpr int IDC_BETA_UNIT = 1017;     // unit list of the diffraction angle
inline constexpr int IDC_DENSITY = 1019;       // groove density, editable list
inline constexpr int IDC_CALCULATE = 1020;     // the Calculate button
inline constexpr int IDC_RESULT = 1021;        // multi-line report box
inline constexpr int IDC_ORDER = 1031;         // diffraction order, editable list

// The report box's context-menu command that opens the coverage window, and its shortcut on the page.
inline constexpr unsigned ID_COVERAGE = 0x8001;
inline constexpr char kCoverageCommandText[] = "覆盖与像素表…";
inline constexpr char kCoverageShortcut[] = "Ctrl+I";
}  // namespace dlg103

}  // namespace sorvane::res
