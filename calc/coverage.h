#pragma once

// What one spectrometer calculation covers on its detector: a row per pixel and a summary.
//
// Symbols: α, β the result's angles (radians), M the order as a double, N density, f focal
// length, p pixel size, n pixel count, S = sin α, K = (M × 0.000001) × N, h = n / 2 (integer
// division, toward zero). Rows run over the offsets j = 1 − h … h, so n ≥ 2 gives 2h rows (an odd
// n gives n − 1, the report's own convention) and n ≤ 1, negative n included, gives none.
// Every figure is IEEE double in the grouping written below (a × b / c is (a × b) / c), built with
// no fused multiply-add, so another implementation of these formulas gets the same bits.
// Infinities and NaN flow through like any other value: nothing is rejected or reported.
// "Missing" (no laser, no row, an order without overlap) is an empty std::optional, never NaN.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/spectrometer.h"

namespace sorvane {

struct PixelRow {
  int pixel = 0;  // row index i = j − (1 − h), from 0
  int offset = 0;  // j, pixels from the detector centre
  double xMm = 0;  // x = (p × j) × 0.001, mm from the detector centre
  double wavelength = 0;  // λ = (sin(atan(x / f) + β) + S) / K, nm
  double wavenumber = 0;  // ν = 10000000 / λ, cm-1
  std::optional<double> shift;  // 10000000 / λ0 − 10000000 / λ, cm-1 (Stokes positive); with a laser λ0
  double bandwidthNm = 0;  // b = ((p × 0.001) × cos(atan(x / f) + β)) × f / ((f × f + x × x) × K), nm
  double bandwidthCm1 = 0;  // (10000000 × b) / (λ × λ), cm-1
};

// Rows of the table for this input: 2h for h ≥ 1, else 0; at most 2147483646.
// Check it before allocating storage for a table.
std::size_t PixelRowCount(const SpectrometerInput& input);

// What all rows of one table share, computed once. Holds no rows, so it is cheap to make for any
// pixel count; rows are computed on demand.
struct PixelTable {
  std::size_t rows = 0;  // PixelRowCount(input)
  int firstOffset = 1;  // 1 − h
  double pixelSize = 0;  // p, um
  double focalLength = 0;  // f, mm
  double beta = 0;  // β, radians
  double sinAlpha = 0;  // S
  double k = 0;  // K
  std::optional<double> laser;  // λ0, nm
};

// result is CalculateSpectrometer(input); laser is the laser line λ0 in nm, if any.
PixelTable MakePixelTable(const SpectrometerInput& input, const SpectrometerResult& result,
                          std::optional<double> laser = std::nullopt);

// Row i, for i < table.rows. The first row's wavelength is the report's startWavelength and the
// last row's its endWavelength, bit for bit.
PixelRow PixelRowAt(const PixelTable& table, std::size_t i);

// Every row, in one allocation of table.rows rows (check the count first: 2147483646 rows do not fit).
std::vector<PixelRow> PixelRows(const PixelTable& table);

// The columns of a pixel table as every output lists them (sorvane-calc's CSV, JSON and text, the
// coverage window, the Python module), in this order. Each output keeps its own labels and types
// keyed by PixelColumn.
enum class PixelColumn : int { kPixel, kOffset, kX, kWavelength, kWavenumber, kShift, kBandwidthNm, kBandwidthCm1 };

struct PixelColumnInfo {
  PixelColumn column;
  std::string_view key;  // the machine name: CSV header, JSON and Python key
  bool integer;  // written as an integer (pixel and offset)
  bool laserOnly;  // only a table with a laser line has it (the shift)
};

// In PixelColumn order.
inline constexpr std::array<PixelColumnInfo, 8> kPixelColumns{{
    {PixelColumn::kPixel, "pixel", true, false},
    {PixelColumn::kOffset, "offset", true, false},
    {PixelColumn::kX, "x_mm", false, false},
    {PixelColumn::kWavelength, "wavelength_nm", false, false},
    {PixelColumn::kWavenumber, "wavenumber_cm1", false, false},
    {PixelColumn::kShift, "shift_cm1", false, true},
    {PixelColumn::kBandwidthNm, "bandwidth_nm", false, false},
    {PixelColumn::kBandwidthCm1, "bandwidth_cm1", false, false},
}};

// Whether a table keyed by column (each entry's .column) lists every column once, in PixelColumn
// order: an output's own labels or types can then be looked up by index.
template <typename Entry, std::size_t N>
constexpr bool InPixelColumnOrder(const std::array<Entry, N>& entries) {
  if (N != kPixelColumns.size()) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(entries[i].column) != i) return false;
  }
  return true;
}
static_assert(InPixelColumnOrder(kPixelColumns));

constexpr const PixelColumnInfo& InfoOf(PixelColumn column) {
  return kPixelColumns[static_cast<std::size_t>(column)];
}

// Whether the table has that column: the shift only with a laser line.
constexpr bool HasColumn(const PixelTable& table, PixelColumn column) {
  return !InfoOf(column).laserOnly || table.laser.has_value();
}

// The figure in that column of the row, as the outputs list it: the pixel counts from 1; pixel and
// offset as doubles are exact. A row without a shift gives NaN for it (ask only for the columns the
// table has).
inline double PixelFigure(const PixelRow& row, PixelColumn column) {
  switch (column) {
    case PixelColumn::kPixel:
      return static_cast<double>(row.pixel) + 1;
    case PixelColumn::kOffset:
      return static_cast<double>(row.offset);
    case PixelColumn::kX:
      return row.xMm;
    case PixelColumn::kWavelength:
      return row.wavelength;
    case PixelColumn::kWavenumber:
      return row.wavenumber;
    case PixelColumn::kShift:
      return row.shift.value_or(std::nan(""));
    case PixelColumn::kBandwidthNm:
      return row.bandwidthNm;
    case PixelColumn::kBandwidthCm1:
      return row.bandwidthCm1;
  }
  return std::nan("");
}

// Caller-owned columns, one element per row. An empty span is skipped; a span shorter than the
// rows left from firstRow receives only as many rows as it holds. shift is written only when the
// table has a laser line.
struct PixelColumns {
  std::span<int> pixel;
  std::span<int> offset;
  std::span<double> xMm;
  std::span<double> wavelength;
  std::span<double> wavenumber;
  std::span<double> shift;
  std::span<double> bandwidthNm;
  std::span<double> bandwidthCm1;
};

// Writes rows firstRow, firstRow + 1, … into element 0, 1, … of the columns.
void FillPixelColumns(const PixelTable& table, const PixelColumns& columns, std::size_t firstRow = 0);

// Light of wavelength μ in order M + 1 lands where order M has μ × (M + 1) / M: the window from
// the first to the last row then also receives μ from (start × M) / (M + 1) to (end × M) / (M + 1).
struct HigherOrderOverlap {
  std::int64_t order = 0;  // M + 1
  double from = 0;  // the lower of the two μ, nm
  double to = 0;  // the higher, μh, nm
  // A long-pass filter with its cut-on between μh and min(start, end) passes the whole window and
  // blocks all of this light: possible when μh < min(start, end), not otherwise.
  bool longpassClears = false;
  std::optional<double> longpassMin;  // μh, when it clears
  std::optional<double> longpassMax;  // min(start, end), when it clears
};

// Order M − 1 light on the same window, μ = (λ × M) / (M − 1) at start and end; for M ≥ 2.
struct LowerOrderOverlap {
  std::int64_t order = 0;  // M − 1
  double from = 0;  // nm
  double to = 0;  // nm
};

enum class ResolutionLimit : int { kSlit = 0, kPixels = 1 };

// "slit" or "pixels".
std::string_view ResolutionLimitName(ResolutionLimit limit);

struct CoverageSummary {
  // First and last row; empty without rows.
  std::optional<double> startWavelength;  // nm
  std::optional<double> endWavelength;  // nm
  std::optional<double> startWavenumber;  // cm-1
  std::optional<double> endWavenumber;  // cm-1
  std::optional<double> laser;  // λ0 as given, nm
  std::optional<double> startShift;  // cm-1; with a laser and rows
  std::optional<double> endShift;  // cm-1
  // min(start, end) ≤ λ0 ≤ max(start, end): the Rayleigh line falls on the detector.
  std::optional<bool> laserInWindow;
  // The centre row, j = 0.
  std::optional<double> centerWavelength;  // nm
  std::optional<double> centerBandwidth;  // b, nm
  std::optional<double> centerBandwidthCm1;  // bν, cm-1
  std::optional<HigherOrderOverlap> higherOrder;  // M ≥ 1 and rows
  std::optional<LowerOrderOverlap> lowerOrder;  // M ≥ 2 and rows
  // Resolution: the slit's bandpass (the report's fwhmBandwidth) against two pixels at the centre
  // (2 × centre b, the sampling limit); the larger sets it. resolution, limitedBy and
  // resolvingPower (centre λ / resolution) exist only for M ≥ 1 with both bandpasses finite and
  // positive. Equal bandpasses count as limited by the slit.
  double slitBandpass = 0;  // nm
  std::optional<double> pixelBandpass;  // nm; with rows
  std::optional<double> resolution;  // nm
  std::optional<ResolutionLimit> limitedBy;
  std::optional<double> resolvingPower;
};

// result is CalculateSpectrometer(input); laser is the laser line λ0 in nm, if any.
CoverageSummary SummarizeCoverage(const SpectrometerInput& input, const SpectrometerResult& result,
                                  std::optional<double> laser = std::nullopt);

}  // namespace sorvane
