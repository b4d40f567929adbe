// Peak finding and calibration on arbitrary numbers: any intensities, pixels, wavelengths and
// instrument, infinities and NaN included. They never crash or hang, a calibration either fits
// or says why not, and what they report stays within what they were given.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calc/calibration.h"
#include "calc/peaks.h"
#include "calc/setup.h"
#include "fuzz/check.h"

namespace {

// Stops at most values and ignores a tail shorter than 8 bytes: 20 bytes give two doubles.
std::vector<double> Doubles(const std::uint8_t* data, std::size_t size, std::size_t most) {
  std::vector<double> out;
  for (std::size_t at = 0; at + 8 <= size && out.size() < most; at += 8) {
    double v;
    // Copied because the input may not be aligned for a double; the bits are kept, so NaN and
    // infinities get through.
    std::memcpy(&v, data + at, 8);
    out.push_back(v);
  }
  return out;
}

// A small whole number from a double, with no undefined conversion.
int Small(double v, int limit) {
  if (!std::isfinite(v)) return 0;
  // The remainder is below limit, so the cast fits: Small(-5003.7, 5000) gives 3.
  return static_cast<int>(std::fmod(std::fabs(v), static_cast<double>(limit)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sorvane;
  if (size < 4) return 0;
  // Modes 0 and 1 pass pairs straight in, 2 passes raw peak positions, and 3 takes its peaks from
  // FindPeaks.
  const int mode = data[0] % 4;
  const int modelRow = data[1] % 5;
  const int freeMask = data[2] % 16;
  const int degree = data[3] % 7;
  // At most 642 values: two for the instrument, the rest for pairs, peaks or samples.
  const std::vector<double> v = Doubles(data + 4, size - 4, 2 + 2 * 64 + 512);
  if (v.size() < 2) return 0;

  PageOverrides o;
  o.centerWavelength = v[0];
  o.pixelCount = Small(v[1], 5000);
  const SpectrometerInput in = *PageInput(modelRow, 0, o);
  CalibrationRequest rq;
  rq.nominal = NominalPixelModel(in, CalculateSpectrometer(in));
  rq.fit = mode == 1 ? FitKind::kPoly : FitKind::kModel;
  rq.degree = degree;
  for (int k = 0; k < 4; ++k) {
    // One bit per parameter: a mask of 5 frees parameters 0 and 2.
    if (freeMask & (1 << k)) rq.free.push_back(static_cast<FitParameter>(k));
  }
  const std::vector<double> rest(v.begin() + 2, v.end());
  std::optional<PeakSearch> search;
  if (mode <= 1) {
    // An odd last number has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < rest.size() && rq.pairs.size() < 64; i += 2) rq.pairs.push_back({rest[i], rest[i + 1]});
  } else {
    // Uses the part of the byte that modelRow leaves over: 7 gives model row 2 and argon.
    rq.lamp = (data[1] / 5) % 2 ? "argon" : "neon";
    if (mode == 2) {
      rq.peaks.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(rest.size(), 64)));
    } else {
      search = FindPeaks(rest, 3);
      for (std::size_t i = 0; i < search->peaks.size(); ++i) {
        const Peak& p = search->peaks[i];
        // A peak needs a sample on both sides, so neither end can be one.
        FUZZ_CHECK(p.index > 0 && p.index + 1 < rest.size(), "peak %zu at sample %zu of %zu", i, p.index, rest.size());
        // Pixels count from 1 and samples from 0: a top at index 9 must lie within half a pixel of
        // 10.
        FUZZ_CHECK(std::fabs(p.pixel - 1 - static_cast<double>(p.index)) <= 0.5 + 1e-9, "peak centre %.17g off its top %zu",
                   p.pixel, p.index);
        if (i > 0) FUZZ_CHECK(search->peaks[i - 1].index < p.index, "peaks out of order at %zu", i);
        rq.peaks.push_back(p.pixel);
      }
    }
  }
  const Fitted<Calibration> c = Calibrate(rq);
  // Exactly one of the two must be there; a refusal is a valid outcome and ends the run.
  FUZZ_CHECK(c.fit.has_value() == c.refusal.empty(), "a fit with a refusal, or neither: \"%s\"", c.refusal.c_str());
  if (!c.fit) return 0;
  const FitFigures& f = c.fit->Figures();
  FUZZ_CHECK(f.lines.size() == c.fit->pairs.size(), "%zu residuals for %zu lines", f.lines.size(), c.fit->pairs.size());
  (void)CalibrationRows(*c.fit);
  (void)CalibrationParameters(*c.fit);
  // These calls only have to return; their results are not compared.
  for (double j : {-1000.5, 0.0, 3.25, 999.0}) (void)c.fit->Offset(c.fit->Wavelength(j));
  return 0;
}
