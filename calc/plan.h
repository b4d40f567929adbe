#pragma once

// Planning a measurement: the setting of the spectrometer page that covers a wanted range, or the
// fewest settings (windows) that cover it with a given overlap between neighbours, for stitching.
//
// The model is the page's and the pixel table's, bit for bit: every window is a SpectrometerInput
// whose CalculateSpectrometer and pixel table give the figures listed here exactly. Symbols as in
// calc/coverage.h; ψ the half-deviation angle (HalfDeviationAngles for rows 0..3, (β − α) / 2 of
// the typed angles on the custom row), θ the grating's turn, α = θ − ψ, β = θ + ψ.
//
// A window's detector is its pixel table (rows 0 … R − 1, R = PixelRowCount). A wavelength's place
// on it is PixelPosition below, a fractional row. Distances "in pixels" are differences of such
// places: the shared stretch of two neighbours, a margin between the range's end and the
// detector's end row. The formulas and a worked example are in docs/plan.md.
//
// Settings only where the detector reads forwards: every pixel's wavelength grows from the first
// row to the last and with the setting, which holds while α ≥ −90° and every pixel's diffraction
// angle β + atan(x / f) lies in [−90°, 90°]. The longest wavelength reachable is the last row's at
// the highest such setting, the shortest the first row's at the lowest.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/coverage.h"
#include "calc/spectrometer.h"

namespace sorvane {

// How the range (and the filter edge) is given: wavelengths, or Raman shifts from the laser line.
enum class PlanUnit : int { kNm = 0, kShift = 1 };

struct PlanRequest {
  // The instrument as the page holds it (setup.h's PageInput, the coverage window's input). Its
  // centre wavelength (rows 0..3) or its angles' mean (custom row) is what the plan chooses; the
  // custom row's typed angles give ψ and their units.
  SpectrometerInput instrument;
  PlanUnit unit = PlanUnit::kNm;
  // The range's two ends in unit: nm, or cm-1 shifts, λ = 10000000 / (10000000 / λ0 − shift).
  // from < to.
  double from = 0;
  double to = 0;
  std::optional<double> laser;  // λ0, nm; needed by kShift, adds shifts to every figure with kNm
  double overlap = 20;  // pixels neighbours share, on both their detectors; 0 ≤ overlap < R − 1
  // A long-pass filter's edge in unit: nothing below it is usable, so it raises the range's low end.
  std::optional<double> edge;
};

// Why no plan could be made.
enum class PlanRefusalKind : int {
  kNotFinite,  // an input is infinite or NaN
  kNotPositive,  // a wavelength (range end, edge, laser line) of zero or below
  kEmptyRange,  // from ≥ to
  kShiftWithoutLaser,  // kShift, no laser line
  kShiftBeyondLaser,  // a shift ≥ the laser's wavenumber 10000000 / λ0: no wavelength
  kEdgeAboveRange,  // the filter edge leaves nothing of the range
  kTooLong,  // a wavelength beyond the longest reachable; limit is that longest
  // A wavelength below the shortest reachable; limit is that shortest. The forward-reading bounds
  // put the shortest at or below 0 nm, so no positive wavelength is refused with it.
  kTooShort,
  kNoSetting,  // this geometry has no setting where the detector reads forwards
  kOverlap,  // overlap < 0 or ≥ R − 1 (no next window could advance); limit is R − 1
  kTooFewPixels,  // a detector of fewer than 2 pixels
  kInstrument,  // order < 1, or density, focal length or pixel size ≤ 0
  kTooManyWindows,  // more than kPlanMaxWindows windows would be needed; limit is that count
};

// The input a refusal is about.
enum class PlanValue : int {
  kFrom,
  kTo,
  kLaser,
  kOverlap,
  kEdge,
  kPixelCount,
  kOrder,
  kDensity,
  kFocalLength,
  kPixelSize,
  kSlitWidth,
  kAlpha,
  kBeta,
  kRange,
};

struct PlanRefusal {
  PlanRefusalKind kind = PlanRefusalKind::kNotFinite;
  PlanValue what = PlanValue::kFrom;
  double value = 0;  // the refused value as given (in its unit: the request's for from, to, edge)
  PlanUnit unit = PlanUnit::kNm;  // the unit value is in, for range ends and the edge
  // The limit named by the kind: nm for kTooLong and kTooShort, cm-1 for kShiftBeyondLaser, the
  // range's high end in unit for kEmptyRange (value is then its low end) and kEdgeAboveRange.
  std::optional<double> limit;
  std::optional<double> laser;  // the request's laser line, nm: messages give limits in cm-1 too
};

inline constexpr std::size_t kPlanMaxWindows = 1000;

// The range planned.
struct PlanTarget {
  double fromNm = 0;  // the low end, nm: the edge when it raised the asked one
  double toNm = 0;  // nm
  std::optional<double> fromShift;  // cm-1, with a laser: as given for kShift, else from fromNm
  std::optional<double> toShift;
  std::optional<double> laser;  // λ0, nm
  std::optional<double> edgeNm;  // the filter edge, nm, when given
  bool raisedByEdge = false;  // the edge lay above the asked low end and replaced it
};

struct PlanWindow {
  // The setting: rows 0..3 its centreWavelength, the custom row its alpha and beta in their own
  // units (ψ kept); every other field is the request's instrument. Each value set is one the
  // page's box shows (FormatShown15) and reads back unchanged, so typing FormatShown15 of it into
  // the box and pressing Calculate reproduces this window bit for bit.
  SpectrometerInput input;
  SpectrometerResult result;  // CalculateSpectrometer(input)
  // Rows 0..3: input.centerWavelength; custom row: the centre row's (j = 0) pixel-table wavelength.
  double centerWavelength = 0;  // nm
  double alphaDeg = 0;  // RadToDeg(result.alpha)
  double betaDeg = 0;  // RadToDeg(result.beta)
  double startWavelength = 0;  // result.startWavelength, the pixel table's first row
  double endWavelength = 0;  // result.endWavelength, its last row
  std::optional<double> startShift;  // the first and last rows' shift, with a laser
  std::optional<double> endShift;
  // With the previous window: the pixels of this detector that see wavelengths the previous one
  // sees too (PixelPosition of the previous end), and the shared stretch in nm (previous end −
  // this start). Empty on the first window.
  std::optional<double> overlapPixelsPrevious;
  std::optional<double> overlapNm;
  // With the next window: the pixels of this detector that the next one sees too (R − 1 −
  // PixelPosition of the next start). Empty on the last window.
  std::optional<double> overlapPixelsNext;
  // On the window that holds the range's low (high) end: from the first row to it, PixelPosition
  // of fromNm (from it to the last row, R − 1 − PixelPosition of toNm), in pixels, in nm
  // (fromNm − start, end − toNm) and, with a laser, in cm-1 (fromShift − startShift, endShift −
  // toShift). Empty on the other windows.
  std::optional<double> marginLowPixels;
  std::optional<double> marginHighPixels;
  std::optional<double> marginLowNm;
  std::optional<double> marginHighNm;
  std::optional<double> marginLowCm1;
  std::optional<double> marginHighCm1;
};

struct Plan {
  PlanTarget target;
  // One window holds the whole range; its setting puts both ends equally far from the detector's
  // ends in pixels (to well under 1e-6 nm of setting), unless the last setting where the detector
  // reads forwards comes first.
  bool oneWindow = false;
  // In order of growing wavelength. Several: the fewest that cover the range. The first is the
  // highest setting whose start is at or below fromNm, each next the highest whose overlap with
  // the one before is at least the request's on both detectors, the last the first whose end
  // reaches toNm.
  std::vector<PlanWindow> windows;
};

struct PlanOutcome {
  std::optional<PlanRefusal> refusal;  // set when no plan was made; plan is then empty
  Plan plan;
};

// Never throws; every input, non-finite ones included, gives a plan or a refusal. Time grows with
// the number of windows only, not with the pixel count.
PlanOutcome PlanMeasurement(const PlanRequest& request);

// The fractional row at which wavelength falls on the table's detector: the pixel table's
// wavelengths joined by straight lines between neighbouring rows (extended past the ends by the
// end pairs' lines), so row i's own wavelength gives exactly i. For tables of at least 2 rows
// whose wavelengths grow with the row, as a plan's windows have; NaN otherwise.
double PixelPosition(const PixelTable& table, double wavelength);

enum class PlanLanguage : int { kChinese = 0, kEnglish = 1 };

// One line naming the refused value (and the limit), in Chinese or English; numbers in their
// shortest round-trip form. The command line prints it, the Python module raises it.
std::string PlanRefusalMessage(const PlanRefusal& refusal, PlanLanguage language = PlanLanguage::kChinese);

// The figures every output lists (sorvane-calc's JSON and CSV, the Python module's attributes,
// the coverage window), named once here.
enum class PlanTargetField : int { kFromNm, kToNm, kFromShift, kToShift, kLaser, kEdgeNm };

struct PlanTargetFieldInfo {
  PlanTargetField field;
  std::string_view key;  // JSON key of the target object, Python attribute
};

inline constexpr std::array<PlanTargetFieldInfo, 6> kPlanTargetFields{{
    {PlanTargetField::kFromNm, "from_nm"},
    {PlanTargetField::kToNm, "to_nm"},
    {PlanTargetField::kFromShift, "from_shift"},
    {PlanTargetField::kToShift, "to_shift"},
    {PlanTargetField::kLaser, "laser"},
    {PlanTargetField::kEdgeNm, "edge_nm"},
}};

enum class PlanWindowField : int {
  kCenterWavelength,
  kAlphaDeg,
  kBetaDeg,
  kStartWavelength,
  kEndWavelength,
  kStartShift,
  kEndShift,
  kOverlapPixelsPrevious,
  kOverlapPixelsNext,
  kOverlapNm,
  kMarginLowPixels,
  kMarginHighPixels,
};

struct PlanWindowFieldInfo {
  PlanWindowField field;
  std::string_view key;  // JSON key of a window object, Python attribute
  std::string_view csvColumn;  // CSV header cell; empty: not a CSV column
  bool laserOnly;  // a CSV column only with a laser line
};

// In PlanWindowField order; the CSV lists its columns in this order after kPlanWindowNumberColumn.
inline constexpr std::array<PlanWindowFieldInfo, 12> kPlanWindowFields{{
    {PlanWindowField::kCenterWavelength, "center_wavelength", "center_wavelength_nm", false},
    {PlanWindowField::kAlphaDeg, "alpha_deg", "alpha_deg", false},
    {PlanWindowField::kBetaDeg, "beta_deg", "beta_deg", false},
    {PlanWindowField::kStartWavelength, "start_wavelength", "start_wavelength_nm", false},
    {PlanWindowField::kEndWavelength, "end_wavelength", "end_wavelength_nm", false},
    {PlanWindowField::kStartShift, "start_shift", "start_shift_cm1", true},
    {PlanWindowField::kEndShift, "end_shift", "end_shift_cm1", true},
    {PlanWindowField::kOverlapPixelsPrevious, "overlap_pixels_previous", "overlap_pixels_previous", false},
    {PlanWindowField::kOverlapPixelsNext, "overlap_pixels_next", "overlap_pixels_next", false},
    {PlanWindowField::kOverlapNm, "overlap_nm", "overlap_nm", false},
    {PlanWindowField::kMarginLowPixels, "margin_low_pixels", "", false},
    {PlanWindowField::kMarginHighPixels, "margin_high_pixels", "", false},
}};

// The CSV's first column: the window's number, from 1.
inline constexpr std::string_view kPlanWindowNumberColumn = "window";

// The keys of the plan's JSON object and the Python plan's attributes beside the windows' own.
inline constexpr std::string_view kPlanTargetKey = "target";
inline constexpr std::string_view kPlanOneWindowKey = "one_window";
inline constexpr std::string_view kPlanWindowsKey = "windows";

template <typename Entry, typename Field, std::size_t N>
constexpr bool InFieldOrder(const std::array<Entry, N>& entries) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(entries[i].field) != i) return false;
  }
  return true;
}
static_assert(InFieldOrder<PlanTargetFieldInfo, PlanTargetField>(kPlanTargetFields));
static_assert(InFieldOrder<PlanWindowFieldInfo, PlanWindowField>(kPlanWindowFields));

// The figure, or empty where it does not apply (no laser, no neighbour, not the end's window).
std::optional<double> PlanTargetFigure(const PlanTarget& target, PlanTargetField field);
std::optional<double> PlanWindowFigure(const PlanWindow& window, PlanWindowField field);

}  // namespace sorvane
