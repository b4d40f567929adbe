#pragma once

// What the coverage window says, as text: the laser box's reading, the summary's lines, why a
// detector cannot be drawn, and the cursor's readout. Figures use the core's formats ("%.4f",
// "%.f") with their unit; a figure that is missing or not finite shows as "—". Standard library
// only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/coverage.h"
#include "calc/spectrometer.h"
#include "viewer/physical_range.h"

namespace sorvane::viewer {

inline constexpr std::string_view kMissingFigure = "—";

// A figure with its unit ("446.5660 nm"), or "—".
std::string Figure(std::optional<double> value, std::string_view unit);

// The laser box: empty (or blank) is no laser line. Otherwise the box is read as the page reads
// its number boxes; what gives no positive, finite wavelength is rejected and counts as none.
struct LaserReading {
  std::optional<double> laser;  // nm
  bool rejected = false;
};
LaserReading ReadLaser(std::string_view text);
// Shown beside a rejected laser box.
inline constexpr std::string_view kLaserRejected = "不是正的波长，按无激光计算";

enum class LineKind { kHeading, kFigure, kWarning, kNote };

struct SummaryLine {
  LineKind kind = LineKind::kFigure;
  std::string caption;  // a heading's or note's whole text
  std::string value;  // figures only
  bool operator==(const SummaryLine&) const = default;
};

// Far enough from the laser line that the detector sees little of a Raman spectrum: its nearest
// end beyond this shift, cm-1.
inline constexpr double kFarShift = 4000;

// What the summary may add to the core's figures.
struct SummaryExtras {
  // The table the summary is of: with it, the rows whose figures are not physical are named.
  const PixelTable* table = nullptr;
  // A long-pass filter's edge, nm: with a laser line, the shifts it lets through onto the detector.
  std::optional<double> filterEdge;
};

// The coverage summary, in the order the window lists it: the window on the detector (with the
// Raman shifts, the laser-line warning and the far-laser notes when a laser is given, and the
// rows that are not physical), the centre pixel, the order overlap with the long-pass filter that
// clears it or the warning that none does (nothing when its figures are unknown), and the
// resolution estimate in nm and cm-1.
std::vector<SummaryLine> SummaryLines(const CoverageSummary& summary, int order, const SummaryExtras& extras = {});

// The note about rows that are not physical, or an empty text when every row is (or none has a
// figure to judge: the plot's explanation covers that).
std::string PhysicalNote(const PixelTable& table, const std::optional<PhysicalRows>& physical);

// Why the detector's curve cannot be drawn (no rows; angles or wavelengths not finite), or an
// empty text when it can. anyFinite: at least one row has a finite figure to draw.
std::string PlotProblem(const SpectrometerResult& result, std::size_t rows, bool anyFinite);

// The row under the cursor: pixel (from 1), offset, wavelength, wavenumber and, with a laser
// line, the Raman shift.
std::string CursorText(const PixelRow& row);

}  // namespace sorvane::viewer
