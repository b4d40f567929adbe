#pragma once

// What `sorvane-calc spectrometer` prints: the window's five-line report (LF line ends) and the
// coverage summary.
//
// text: the report, a blank line, then the summary with labels in the chosen language.
// json: one object; report, the six results and both angles (radians and degrees), and
//       "coverage" with the summary's figures; a figure that does not apply is null.
// csv:  a header row and one row, a column per figure of the JSON named by its path
//       ("coverage.higher_order.from"); the report is left out; an empty field is a figure that
//       does not apply.

#include <string>

#include "cli/labels.h"
#include "cli/options.h"
#include "cli/page.h"

namespace sorvane::cli {

void WriteSpectrometer(const PageSetup& setup, Format format, Lang lang, std::string& out);

}  // namespace sorvane::cli
