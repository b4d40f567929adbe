// PlanMeasurement on arbitrary instruments and requests: it always ends (libFuzzer's timeout
// catches a hang), and a plan it gives covers its range with the overlap asked for, each window
// being the core's calculation at its setting.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/plan.h"
#include "calc/setup.h"
#include "fuzz/check.h"

namespace {

// Eight bytes per number: the first picks a usual value (so real plans come up often) or, past
// the table, takes the next eight bytes as any double.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

  std::uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }

  double Number(const double (&usual)[8]) {
    const std::uint8_t pick = Byte();
    if (pick < 8 * 24) return usual[pick % 8] * (1 + (pick / 8) * 0.01);
    double v = 0;
    std::uint8_t raw[sizeof v] = {};
    for (std::uint8_t& b : raw) b = Byte();
    std::memcpy(&v, raw, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  sorvane::PageOverrides o;
  const int row = in.Byte() % 6;  // 5 has no model: the input stays the start-up one
  const int ccd = in.Byte() % 3;  // 2 has no detector: pixel size and count 0
  const std::uint8_t overrides = in.Byte();
  if (overrides & 1) o.density = in.Number({300, 600, 1200, 1800, 2400, 150, 3600, 0});
  if (overrides & 2) o.alpha = in.Number({3.1, -10, 0, 20, 45, -45, 0.1, 80});
  if (overrides & 4) o.beta = in.Number({33.1, 10, 0, 40, 60, -20, 0.6, 95});
  if (overrides & 8) o.angleUnit = in.Byte() % 2;
  if (overrides & 16) o.order = static_cast<int>(in.Byte()) - 2;
  if (overrides & 32) o.focalLength = in.Number({200, 320, 500, 750, 1000, 50, 5000, 1e-3});
  if (overrides & 64) o.pixelSize = in.Number({15, 24, 13.5, 6.5, 26, 1, 100, 1e-3});
  if (overrides & 128) o.pixelCount = static_cast<int>(in.Byte()) * static_cast<int>(in.Byte()) + 1;
  sorvane::PlanRequest r;
  r.instrument = sorvane::PageInput(row < 5 ? row : 0, ccd, o).value();
  const std::uint8_t flags = in.Byte();
  r.unit = (flags & 1) ? sorvane::PlanUnit::kShift : sorvane::PlanUnit::kNm;
  if (flags & 2) r.laser = in.Number({532, 785, 633, 405, 1064, 244, 325, 0});
  const double ends[8] = {200, 500, 550, 700, 3500, 1000, -300, 5000};
  r.from = in.Number(ends);
  r.to = in.Number(ends);
  if (flags & 4) r.overlap = in.Number({20, 0, 1, 100, 5.5, 1000, 2000, -1});
  if (flags & 8) r.edge = in.Number(ends);

  const sorvane::PlanOutcome out = sorvane::PlanMeasurement(r);
  if (out.refusal) {
    FUZZ_CHECK(out.plan.windows.empty(), "a refusal with windows");
    FUZZ_CHECK(!sorvane::PlanRefusalMessage(*out.refusal).empty(), "an empty message");
    return 0;
  }
  const auto& w = out.plan.windows;
  FUZZ_CHECK(!w.empty() && w.size() <= sorvane::kPlanMaxWindows, "%zu windows", w.size());
  FUZZ_CHECK(w.front().startWavelength <= out.plan.target.fromNm, "start %.17g above %.17g",
             w.front().startWavelength, out.plan.target.fromNm);
  FUZZ_CHECK(w.back().endWavelength >= out.plan.target.toNm, "end %.17g below %.17g", w.back().endWavelength,
             out.plan.target.toNm);
  for (std::size_t k = 0; k < w.size(); ++k) {
    const sorvane::SpectrometerResult again = sorvane::CalculateSpectrometer(w[k].input);
    FUZZ_CHECK(std::memcmp(&again, &w[k].result, sizeof again) == 0, "window %zu is not its calculation", k);
    if (k == 0) continue;
    FUZZ_CHECK(*w[k].overlapPixelsPrevious >= r.overlap && *w[k - 1].overlapPixelsNext >= r.overlap,
               "overlap %.17g / %.17g below %.17g", *w[k - 1].overlapPixelsNext, *w[k].overlapPixelsPrevious,
               r.overlap);
  }
  return 0;
}
