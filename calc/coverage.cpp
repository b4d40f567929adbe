/*
 * Turns one solved spectrometer setup into figures per detector pixel and a summary of the
 * wavelength window. MakePixelTable gathers the constants the rows share, and PixelRowAt derives a
 * row from them and an index alone, so rows can be asked for in any order. The row list, the
 * columns and the summary all go through PixelRowAt and therefore agree. The input and the result
 * must belong together, since the geometry is read from one and the angles from the other.
 */
#include "calc/coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorvane {
namespace {

int HalfCount(const SpectrometerInput& input) { return input.pixelCount / 2; }

// The lower and higher of two wavelengths; NaN in either gives NaN in both, so a NaN end of the
// window never passes for a finite bound.
double Lower(double a, double b) {
  // A comparison with NaN is false, so without this test the answer would be a, finite or not,
  // depending on the argument order.
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return b < a ? b : a;
}
double Higher(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  return b > a ? b : a;
}

}  // namespace

std::size_t PixelRowCount(const SpectrometerInput& input) {
  const int h = HalfCount(input);
  // The sign is tested before the cast, because a negative h converted to size_t would become a
  // huge row count.
  return h >= 1 ? 2 * static_cast<std::size_t>(h) : 0;
}

PixelTable MakePixelTable(const SpectrometerInput& input, const SpectrometerResult& result,
                          std::optional<double> laser) {
  PixelTable t;
  t.rows = PixelRowCount(input);
  t.firstOffset = 1 - HalfCount(input);  // h ≥ -1073741824, so no overflow
  t.pixelSize = input.pixelSize;
  t.focalLength = input.focalLength;
  t.beta = result.beta;
  t.sinAlpha = std::sin(result.alpha);
  // Order or density 0 makes K zero; the divisions by it in each row then give infinity or NaN.
  t.k = (static_cast<double>(input.order) * 0.000001) * input.density;
  t.laser = laser;
  return t;
}

PixelRow PixelRowAt(const PixelTable& t, std::size_t i) {
  const double p = t.pixelSize;
  const double f = t.focalLength;
  PixelRow row;
  row.pixel = static_cast<int>(i);  // i < rows ≤ 2147483646
  // With 2048 pixels firstOffset is −1023: row 0 has offset −1023, row 1023 offset 0 and row 2047
  // offset 1024.
  row.offset = static_cast<int>(static_cast<std::int64_t>(t.firstOffset) + static_cast<std::int64_t>(i));
  const double j = static_cast<double>(row.offset);
  const double x = (p * j) * 0.001;
  // The pixel sees the diffraction angle β + atan(x / f); the grating equation gives its λ.
  const double angle = std::atan(x / f) + t.beta;
  const double lambda = (std::sin(angle) + t.sinAlpha) / t.k;
  // This is the derivative of λ by pixel offset: cos(angle) / K times the change of atan(x / f)
  // over one pixel.
  const double b = (((p * 0.001) * std::cos(angle)) * f) / ((f * f + x * x) * t.k);
  row.xMm = x;
  row.wavelength = lambda;
  row.wavenumber = 10000000 / lambda;
  // A 532 nm laser and a pixel at 600 nm give 18796.99 − 16666.67 = 2130.33 cm-1.
  if (t.laser) row.shift = 10000000 / *t.laser - 10000000 / lambda;
  row.bandwidthNm = b;
  // The slope of 10000000 / λ carries the width over to wavenumbers: 0.1 nm at 500 nm is 4 cm-1.
  row.bandwidthCm1 = (10000000 * b) / (lambda * lambda);
  return row;
}

std::vector<PixelRow> PixelRows(const PixelTable& table) {
  std::vector<PixelRow> rows;
  rows.reserve(table.rows);
  for (std::size_t i = 0; i < table.rows; ++i) rows.push_back(PixelRowAt(table, i));
  return rows;
}

void FillPixelColumns(const PixelTable& table, const PixelColumns& c, std::size_t firstRow) {
  // Must precede the subtraction, which is unsigned and would wrap for a start past the end.
  if (firstRow >= table.rows) return;
  const std::size_t left = table.rows - firstRow;
  // The shift column counts only with a laser; otherwise a long shift span would cause rows to be
  // computed that no column takes.
  const std::size_t longest =
      std::max({c.pixel.size(), c.offset.size(), c.xMm.size(), c.wavelength.size(), c.wavenumber.size(),
                table.laser ? c.shift.size() : 0, c.bandwidthNm.size(), c.bandwidthCm1.size()});
  const std::size_t count = std::min(left, longest);
  const auto put = [](auto column, std::size_t k, auto value) {
    if (k < column.size()) column[k] = value;
  };
  for (std::size_t k = 0; k < count; ++k) {
    const PixelRow row = PixelRowAt(table, firstRow + k);
    put(c.pixel, k, row.pixel);
    put(c.offset, k, row.offset);
    put(c.xMm, k, row.xMm);
    put(c.wavelength, k, row.wavelength);
    put(c.wavenumber, k, row.wavenumber);
    if (row.shift) put(c.shift, k, *row.shift);
    put(c.bandwidthNm, k, row.bandwidthNm);
    put(c.bandwidthCm1, k, row.bandwidthCm1);
  }
}

std::string_view ResolutionLimitName(ResolutionLimit limit) {
  return limit == ResolutionLimit::kPixels ? "pixels" : "slit";
}

CoverageSummary SummarizeCoverage(const SpectrometerInput& input, const SpectrometerResult& result,
                                  std::optional<double> laser) {
  CoverageSummary s;
  s.laser = laser;
  s.slitBandpass = result.fwhmBandwidth;
  const PixelTable table = MakePixelTable(input, result, laser);
  // Everything below needs a first, last and centre row, and the later read of pixelBandpass
  // relies on this return.
  if (table.rows == 0) return s;

  const PixelRow first = PixelRowAt(table, 0);
  const PixelRow last = PixelRowAt(table, table.rows - 1);
  // The index is h − 1, which is below 2h for every h ≥ 1; with two pixels it is row 0, the first
  // row itself.
  const PixelRow centre = PixelRowAt(table, static_cast<std::size_t>(-table.firstOffset));  // j = 0
  const double start = first.wavelength;
  const double end = last.wavelength;
  const double low = Lower(start, end);
  const double high = Higher(start, end);
  s.startWavelength = start;
  s.endWavelength = end;
  s.startWavenumber = first.wavenumber;
  s.endWavenumber = last.wavenumber;
  if (laser) {
    s.startShift = first.shift;
    s.endShift = last.shift;
    s.laserInWindow = low <= *laser && *laser <= high;
  }
  s.centerWavelength = centre.wavelength;
  s.centerBandwidth = centre.bandwidthNm;
  s.centerBandwidthCm1 = centre.bandwidthCm1;
  s.pixelBandpass = 2 * centre.bandwidthNm;

  const int order = input.order;
  const double m = static_cast<double>(order);
  if (order >= 1) {
    HigherOrderOverlap up;
    up.order = static_cast<std::int64_t>(order) + 1;
    const double a = (start * m) / (m + 1);
    const double b = (end * m) / (m + 1);
    up.from = Lower(a, b);
    up.to = Higher(a, b);
    // A window of 500 to 800 nm in order 1 also receives 250 to 400 nm in order 2, so a cut-on
    // from 400 to 500 nm clears it. For 400 to 800 nm the overlap ends at 400 nm, and the strict
    // comparison leaves no room for a filter.
    up.longpassClears = up.to < low;
    if (up.longpassClears) {
      up.longpassMin = up.to;
      up.longpassMax = low;
    }
    s.higherOrder = up;
  }
  // Order 1 is left out because M − 1 would be a zero divisor. In order 2, 400 to 500 nm overlaps
  // 800 to 1000 nm of order 1.
  if (order >= 2) {
    LowerOrderOverlap down;
    down.order = static_cast<std::int64_t>(order) - 1;
    const double a = (start * m) / (m - 1);
    const double b = (end * m) / (m - 1);
    down.from = Lower(a, b);
    down.to = Higher(a, b);
    s.lowerOrder = down;
  }

  const double slit = s.slitBandpass;
  const double pixels = *s.pixelBandpass;
  const auto usable = [](double v) { return std::isfinite(v) && v > 0; };
  if (order >= 1 && usable(slit) && usable(pixels)) {
    const bool byPixels = pixels > slit;
    s.resolution = byPixels ? pixels : slit;
    s.limitedBy = byPixels ? ResolutionLimit::kPixels : ResolutionLimit::kSlit;
    // A slit bandpass of 0.2 nm against 0.05 nm for two pixels sets the resolution to 0.2 nm, a
    // resolving power of 2500 at 500 nm.
    s.resolvingPower = centre.wavelength / *s.resolution;
  }
  return s;
}

}  // namespace sorvane
