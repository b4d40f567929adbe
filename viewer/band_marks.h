#pragma once

// Bands the user marks on the plot: "Si 520.7 cm-1; Hg 546.07 nm". Each item, separated by ";"
// or "," (or their full-width forms), is an optional label, a number and an optional unit: "nm"
// (the default) for a wavelength, "cm-1" for a Raman shift from the laser line. Standard library
// only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/coverage.h"

namespace sorvane::viewer {

struct BandMark {
  std::string label;  // the item's text before its number, may be empty
  double value = 0;
  bool shift = false;  // cm-1 from the laser line; else nm
  std::string text;  // the item as typed, trimmed
};

struct MarksReading {
  std::vector<BandMark> marks;
  std::vector<std::string> rejected;  // items with no number to read
};

MarksReading ReadMarks(std::string_view text);

// A mark placed on a detector: its wavelength (a shift needs the laser line) and whether that
// falls between the first and the last pixel's wavelengths.
struct PlacedMark {
  BandMark mark;
  std::optional<double> wavelength;  // nm; empty: a shift without a laser line, or not finite
  bool onDetector = false;
};

std::vector<PlacedMark> PlaceMarks(const std::vector<BandMark>& marks, const CoverageSummary& summary);

// The line that lists the marks that are not on the detector ("" when all are), and why.
std::string MarksNote(const std::vector<PlacedMark>& placed, const std::vector<std::string>& rejected);

}  // namespace sorvane::viewer
