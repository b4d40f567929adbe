#pragma once

// What `sorvane-calc pixels` prints: one row per pixel of the calculation's table, streamed, so
// any pixel count runs in constant memory (2147483647 pixels make 2147483646 rows, about 250 GB
// of CSV: the caller's choice).
//
// csv:  header pixel,offset,x_mm,wavelength_nm,wavenumber_cm1[,shift_cm1],bandwidth_nm,bandwidth_cm1
//       (shift_cm1 only with a laser line); pixel counts from 1; every number in its shortest
//       round-trip form, non-finite as inf, -inf, nan.
// json: {"rows": …, "laser": …, "pixels": [one object per row, keys as the CSV columns]}.
// text: the same columns under headers in the chosen language, numbers to four decimals.

#include "cli/labels.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/page.h"

namespace sorvane::cli {

void WritePixelTable(const PageSetup& setup, Format format, Lang lang, Output& out);

}  // namespace sorvane::cli
