#pragma once

#include "platform/dlgtemplate.h"

namespace sorvane::res {

extern const platform::DialogTemplate kDialog102;

// Template 102, the main window, and the pictures it carries.
namespace dlg102 {
inline constexpr unsigned IDD_MAIN = 102;
inline constexpr int IDC_TAB = 1000;              // the tab control hosting the pages
inline constexpr unsigned IDB_DIAGRAM = 137;      // the optical-path diagram
inline constexpr unsigned IDB_BANNER = 136;       // the banner across the top
inline constexpr unsigned IDR_MAINFRAME = 128;    // the application icon
}  // namespace dlg102

}  // namespace sorvane::res
