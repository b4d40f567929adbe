/*
 * Plans the fewest detector windows that cover a wanted spectral range. PlanMeasurement is the
 * entry point: it checks the request, converts its range to nanometres, finds the bounds of the
 * usable settings, then searches between them. Each trial setting passes through Planner::At,
 * which runs the full calculation and builds a pixel table, so the searches judge the same figures
 * the finished window reports. Highest does the searching and relies on every condition it gets
 * falling as the setting rises, while PixelPosition turns wavelengths into fractional rows for
 * overlaps and margins. The rest words the refusals in two languages and looks up single figures
 * for output.
 */
#include "calc/plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/angle.h"
#include "calc/numtext.h"
#include "calc/setup.h"
#include "presets/presets.h"

namespace sorvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHalfPi = kPi / 2;
// Kept clear of the forward-reading bounds, so that no rounding of a setting near them steps out.
constexpr double kBoundClearance = 1e-9;  // radians

// The pixel table's wavelength of row i, computed as PixelRowAt computes it.
double RowWavelength(const PixelTable& t, std::size_t i) {
  // Both operands become signed 64-bit values before the addition: a negative first offset added
  // directly to the unsigned row index could wrap to a huge number.
  const int offset = static_cast<int>(static_cast<std::int64_t>(t.firstOffset) + static_cast<std::int64_t>(i));
  const double j = static_cast<double>(offset);
  // The grouping matters: multiplying in another order can change the last bits, and the row would
  // no longer equal the pixel table's own wavelength.
  const double x = (t.pixelSize * j) * 0.001;
  return (std::sin(std::atan(x / t.focalLength) + t.beta) + t.sinAlpha) / t.k;
}

// A setting as the page's box holds it: the fifteen-digit form read back.
double Round(double s) { return ShownAndReadBack(s); }

// The next setting above s on the fifteen-digit grid (or a little further).
double Up(double s) {
  // Starts with one unit in the fifteenth significant digit. For s = 532.5 the floor of log10 is
  // 2, so q is 1e-12. Zero and tiny values have no useful logarithm here and start from 1e-290.
  const double a = std::fabs(s);
  double q = a > 1e-290 ? std::pow(10.0, std::floor(std::log10(a)) - 14) : 1e-290;
  for (int i = 0; i < 4; ++i, q *= 10) {
    // A step can round back to s, so up to four steps are tried, each ten times the one before.
    const double r = Round(s + q);
    if (r > s) return r;
  }
  // Gives a strictly larger value for finite s even when no grid step worked. It may lie off the
  // grid, but Highest and the one-window choice need the move upwards more than the rounding.
  return std::nextafter(s, std::numeric_limits<double>::infinity());
}

// The highest grid setting in [lo, hi] at which g ≥ 0, for g non-increasing with g(lo) ≥ 0 (a NaN
// counts as below 0). Regula falsi with the Illinois weighting, finished on the grid: the answer's
// next grid setting up fails.
template <typename G>
double Highest(const G& g, double lo, double glo, double hi) {
  // The upper bound is tried first, so a condition that holds everywhere costs one evaluation. A
  // NaN here fails the comparison and goes on to the search.
  double ghi = g(hi);
  if (ghi >= 0) return hi;
  // Remembers which end moved last: 1 for lo, -1 for hi, 0 before the first move.
  int side = 0;
  for (int iteration = 0; iteration < 400; ++iteration) {
    double c = lo + (hi - lo) / 2;
    // Interpolates the zero crossing when both values are usable: glo = 3 and ghi = -1 put c three
    // quarters of the way from lo to hi. Otherwise the midpoint stands.
    if (std::isfinite(glo) && std::isfinite(ghi) && glo > ghi) c = lo + (hi - lo) * (glo / (glo - ghi));
    double r = Round(c);
    // Rounding can put the candidate on or outside an end. It is moved strictly inside the
    // interval, since a repeated end would make no progress.
    if (!(r > lo)) r = Up(lo);
    if (!(r < hi)) {
      r = Round(lo + (hi - lo) / 2);
      if (!(r > lo && r < hi)) r = Up(lo);
    }
    // No candidate is left between the ends, so lo is the answer.
    if (!(r > lo && r < hi)) break;
    const double gr = g(r);
    if (gr >= 0) {
      lo = r;
      glo = gr;
      // When the same end moves twice running, the value kept for the other end is halved. This
      // draws the next interpolated point towards the end that is stuck, which plain regula falsi
      // could leave in place for many rounds.
      if (side == 1) ghi /= 2;
      side = 1;
    } else {
      hi = r;
      // Minus infinity keeps NaN out of the interpolation: the finite test above then fails and
      // the next round bisects.
      ghi = std::isnan(gr) ? -std::numeric_limits<double>::infinity() : gr;
      if (side == -1) glo /= 2;
      side = -1;
    }
  }
  // Only settings with g at or above 0 ever replace lo, so the result still meets the condition if
  // the iteration limit ends the loop, provided the starting lo met it.
  return lo;
}

// One candidate window: the input at a setting and what the core makes of it.
struct Eval {
  double setting = 0;
  SpectrometerInput input;
  SpectrometerResult result;
  PixelTable table;
};

// The instrument's geometry and the settings at which its detector reads forwards.
struct Geometry {
  bool custom = false;
  double psi = 0;  // radians
  double low = 0;  // the lowest and highest setting: nm on rows 0..3, θ in radians on the custom row
  double high = 0;
};

// Turns one number, the setting, into a complete window. It keeps references to the request and
// the geometry, so both must outlive it.
class Planner {
 public:
  Planner(const PlanRequest& request, const Geometry& geometry) : request_(request), geometry_(geometry) {}

  Eval At(double s) const {
    Eval e;
    e.setting = s;
    e.input = request_.instrument;
    if (geometry_.custom) {
      // The custom row keeps the difference between its angles and turns both together: a setting
      // of 20° with ψ = 5° gives α = 15° and β = 25°.
      const double alpha = s - geometry_.psi;
      const double beta = s + geometry_.psi;
      // Rounding happens in the unit the angle was typed in and before the calculation, so the
      // result belongs to the value the box can hold and not to the raw sum.
      e.input.alpha = Round(e.input.alphaUnit == kDegrees ? RadToDeg(alpha) : alpha);
      e.input.beta = Round(e.input.betaUnit == kDegrees ? RadToDeg(beta) : beta);
    } else {
      e.input.centerWavelength = s;
    }
    // The table is built from this result, so the calculation has to come first.
    e.result = CalculateSpectrometer(e.input);
    e.table = MakePixelTable(e.input, e.result, request_.laser);
    return e;
  }

 private:
  const PlanRequest& request_;
  const Geometry& geometry_;
};

// The constant is the number of nanometres in a centimetre. A 500 nm laser is at 20000 cm-1 and
// 625 nm at 16000 cm-1, a shift of 4000.
double ShiftOf(double laser, double wavelength) { return 10000000 / laser - 10000000 / wavelength; }
// The inverse of ShiftOf: 500 nm and a shift of 4000 give 10000000 / 16000 = 625 nm. The shift
// must stay below the laser's wavenumber, which CheckValues enforces before TargetOf calls this.
double WavelengthOfShift(double laser, double shift) { return 10000000 / (10000000 / laser - shift); }

// Builds an outcome whose plan stays empty. The laser line travels with the refusal so that the
// message can also give a wavelength limit as a shift.
PlanOutcome Refused(PlanRefusalKind kind, PlanValue what, double value, const PlanRequest& request,
                    std::optional<double> limit = std::nullopt) {
  PlanOutcome out;
  const bool rangeValue = what == PlanValue::kFrom || what == PlanValue::kTo || what == PlanValue::kEdge;
  out.refusal = PlanRefusal{kind, what, value, rangeValue ? request.unit : PlanUnit::kNm, limit, request.laser};
  return out;
}

// The first problem of the request's own values, in the order they are checked.
std::optional<PlanOutcome> CheckValues(const PlanRequest& r) {
  // The order of the checks is part of the result, since only the first problem is reported.
  // Finiteness comes first, so the comparisons further down need not consider NaN or infinity.
  const SpectrometerInput& in = r.instrument;
  struct Finite {
    PlanValue what;
    double value;
  };
  // An absent laser or edge is entered as 0, which passes as finite. The typed angles count only
  // on the custom row, and elsewhere a stray value in them does not block the plan.
  const Finite finite[] = {
      {PlanValue::kFrom, r.from},
      {PlanValue::kTo, r.to},
      {PlanValue::kLaser, r.laser.value_or(0)},
      {PlanValue::kEdge, r.edge.value_or(0)},
      {PlanValue::kOverlap, r.overlap},
      {PlanValue::kDensity, in.density},
      {PlanValue::kFocalLength, in.focalLength},
      {PlanValue::kPixelSize, in.pixelSize},
      {PlanValue::kSlitWidth, in.slitWidth},
      {PlanValue::kAlpha, in.modelRow == CustomModelRow ? in.alpha : 0},
      {PlanValue::kBeta, in.modelRow == CustomModelRow ? in.beta : 0},
  };
  for (const Finite& f : finite) {
    if (!std::isfinite(f.value)) return Refused(PlanRefusalKind::kNotFinite, f.what, f.value, r);
  }
  if (r.laser && !(*r.laser > 0)) return Refused(PlanRefusalKind::kNotPositive, PlanValue::kLaser, *r.laser, r);
  if (in.pixelCount < 2) {
    return Refused(PlanRefusalKind::kTooFewPixels, PlanValue::kPixelCount, static_cast<double>(in.pixelCount), r);
  }
  if (in.order < 1) return Refused(PlanRefusalKind::kInstrument, PlanValue::kOrder, static_cast<double>(in.order), r);
  // The slit width is absent here: it has to be finite, but zero or a negative value does not
  // refuse the plan.
  const Finite positive[] = {{PlanValue::kDensity, in.density},
                             {PlanValue::kFocalLength, in.focalLength},
                             {PlanValue::kPixelSize, in.pixelSize}};
  for (const Finite& f : positive) {
    if (!(f.value > 0)) return Refused(PlanRefusalKind::kInstrument, f.what, f.value, r);
  }
  if (r.unit == PlanUnit::kShift && !r.laser) {
    return Refused(PlanRefusalKind::kShiftWithoutLaser, PlanValue::kFrom, r.from, r);
  }
  // The refusal carries both ends, the low one as its value and the high one as its limit.
  if (!(r.from < r.to)) return Refused(PlanRefusalKind::kEmptyRange, PlanValue::kRange, r.from, r, r.to);
  if (r.unit == PlanUnit::kShift) {
    // At a shift equal to this wavenumber the divisor in WavelengthOfShift is zero, and beyond it
    // the wavelength turns negative. For a 500 nm laser the bound is 20000 cm-1. Negative shifts
    // pass and mean wavelengths shorter than the laser's.
    const double wavenumber = 10000000 / *r.laser;
    // from < to, so the high end is the first beyond the laser's wavenumber.
    if (r.to >= wavenumber) return Refused(PlanRefusalKind::kShiftBeyondLaser, PlanValue::kTo, r.to, r, wavenumber);
    if (r.edge && *r.edge >= wavenumber) {
      return Refused(PlanRefusalKind::kShiftBeyondLaser, PlanValue::kEdge, *r.edge, r, wavenumber);
    }
  } else {
    // Testing the low end is enough, because the high end is already known to be larger.
    if (!(r.from > 0)) return Refused(PlanRefusalKind::kNotPositive, PlanValue::kFrom, r.from, r);
    if (r.edge && !(*r.edge > 0)) return Refused(PlanRefusalKind::kNotPositive, PlanValue::kEdge, *r.edge, r);
  }
  if (r.edge && *r.edge >= r.to) return Refused(PlanRefusalKind::kEdgeAboveRange, PlanValue::kEdge, *r.edge, r, r.to);
  // The distance from the first row to the last, so 1024 rows give 1023. An overlap of that size
  // would leave the next window where the previous one is.
  const double span = static_cast<double>(PixelRowCount(in)) - 1;
  if (!(r.overlap >= 0 && r.overlap < span)) {
    return Refused(PlanRefusalKind::kOverlap, PlanValue::kOverlap, r.overlap, r, span);
  }
  return std::nullopt;
}

// Call only after CheckValues has passed: the shift branch dereferences the laser without testing
// it.
PlanTarget TargetOf(const PlanRequest& r) {
  PlanTarget t;
  t.laser = r.laser;
  // Only an edge strictly above the low end replaces it. A range from 500 with an edge at 550
  // starts at 550, while an edge at 450 is recorded and changes nothing.
  const bool raised = r.edge && *r.edge > r.from;
  const double from = raised ? *r.edge : r.from;
  if (r.unit == PlanUnit::kShift) {
    t.fromNm = WavelengthOfShift(*r.laser, from);
    t.toNm = WavelengthOfShift(*r.laser, r.to);
    // The shifts are kept as given, since converting them to nm and back could alter their last
    // digits.
    t.fromShift = from;
    t.toShift = r.to;
    if (r.edge) t.edgeNm = WavelengthOfShift(*r.laser, *r.edge);
  } else {
    t.fromNm = from;
    t.toNm = r.to;
    if (r.laser) {
      t.fromShift = ShiftOf(*r.laser, t.fromNm);
      t.toShift = ShiftOf(*r.laser, t.toNm);
    }
    t.edgeNm = r.edge;
  }
  t.raisedByEdge = raised;
  return t;
}

// ψ and the settings at which every pixel reads forwards: α = θ − ψ ≥ −90° and each pixel's
// β + η in [−90°, 90°], η from the first row's to the last row's atan(x / f).
std::optional<Geometry> GeometryOf(const SpectrometerInput& in) {
  Geometry g;
  g.custom = in.modelRow == CustomModelRow;
  if (g.custom) {
    const GratingAngles typed = DeriveGratingAngles(in);
    // Half the difference of the typed angles stays fixed through the whole plan, and only their
    // mean is varied.
    g.psi = (typed.beta - typed.alpha) / 2;
  } else if (in.modelRow >= 0 && in.modelRow < static_cast<int>(HalfDeviationAngles.size())) {
    g.psi = DegToRad(HalfDeviationAngles[static_cast<std::size_t>(in.modelRow)]);
  } else {
    return std::nullopt;
  }
  const int h = in.pixelCount / 2;
  // The first row is at offset 1 - h and the last at h, so the two angles are not quite symmetric
  // for an even pixel count.
  const double etaLow = std::atan(((in.pixelSize * (1.0 - static_cast<double>(h))) * 0.001) / in.focalLength);
  const double etaHigh = std::atan(((in.pixelSize * static_cast<double>(h)) * 0.001) / in.focalLength);
  // Two conditions bound θ from below: α at -90° gives -90° + ψ, and the first row's diffraction
  // angle at -90° gives -90° - ψ - η. With ψ = 10° and η = -5° these are -80° and -95°, and the
  // larger, -80°, holds.
  const double thetaLow = std::max(-kHalfPi + g.psi, -kHalfPi - g.psi - etaLow) + kBoundClearance;
  // The mirror case takes the smaller bound: ψ = 10° and η = 5° at the last row give 75° and 100°,
  // so 75° holds.
  const double thetaHigh = std::min(kHalfPi - g.psi - etaHigh, kHalfPi + g.psi) - kBoundClearance;
  if (!(thetaLow < thetaHigh)) return std::nullopt;
  if (g.custom) {
    g.low = Round(thetaLow);
    g.high = Round(thetaHigh);
  } else {
    // The centre wavelength whose derived turn is θ: sin θ = ((M × N) × λc) / (cos ψ × 2000000).
    const double scale = (std::cos(g.psi) * 2000000) / (static_cast<double>(in.order) * in.density);
    // Converts the turn to the centre wavelength that serves as the setting on these rows. With ψ
    // = 0, order 1 and 1200 lines/mm the scale is about 1666.67 nm, so a turn of 30° means about
    // 833.33 nm.
    g.low = Round(std::sin(thetaLow) * scale);
    g.high = Round(std::sin(thetaHigh) * scale);
  }
  // Tested again because rounding can merge two bounds that were still distinct as angles.
  if (!(g.low < g.high)) return std::nullopt;
  return g;
}

// The figures of a window from its evaluation; overlaps and margins are added by the caller.
PlanWindow WindowOf(const Eval& e, const Geometry& g) {
  PlanWindow w;
  w.input = e.input;
  w.result = e.result;
  const PixelTable& t = e.table;
  // The row at offset 0 has index -firstOffset: a first offset of -511 puts it at row 511.
  w.centerWavelength = g.custom ? PixelRowAt(t, static_cast<std::size_t>(-t.firstOffset)).wavelength
                                : e.input.centerWavelength;
  w.alphaDeg = RadToDeg(e.result.alpha);
  w.betaDeg = RadToDeg(e.result.beta);
  w.startWavelength = e.result.startWavelength;
  w.endWavelength = e.result.endWavelength;
  if (t.laser) {
    w.startShift = PixelRowAt(t, 0).shift;
    w.endShift = PixelRowAt(t, t.rows - 1).shift;
  }
  return w;
}

}  // namespace

double PixelPosition(const PixelTable& t, double wavelength) {
  // An interpolated position needs two rows, and the later index arithmetic subtracts from an
  // unsigned count.
  if (t.rows < 2 || !std::isfinite(wavelength)) return kNaN;
  const std::size_t last = t.rows - 1;
  // A first guess from the grating equation solved for the pixel offset, then the segment of the
  // table's own rows that holds the wavelength.
  const double v = t.k * wavelength - t.sinAlpha;
  // This start also serves a sine above 1, which lies past the long end. A sine below -1 starts at
  // row 0 instead.
  double guess = static_cast<double>(last);
  if (v < -1) {
    guess = 0;
  } else if (v <= 1) {
    const double j = (t.focalLength * std::tan(std::asin(v) - t.beta)) / (t.pixelSize * 0.001);
    guess = j - static_cast<double>(t.firstOffset);
  }
  std::size_t i = 0;
  // The segment runs from i to i + 1, so i may be at most last - 1. Testing the range before the
  // cast also keeps negative or oversized guesses out of the integer conversion, and a NaN guess
  // leaves i at 0.
  if (guess >= static_cast<double>(last - 1)) {
    i = last - 1;
  } else if (guess > 0) {
    i = static_cast<std::size_t>(guess);
  }
  double low = RowWavelength(t, i);
  double high = RowWavelength(t, i + 1);
  // The guess is nearly always right; a step either way fixes rounding, a search anything else.
  if (wavelength < low && i > 0) {
    --i;
    high = low;
    low = RowWavelength(t, i);
  } else if (wavelength > high && i + 1 < last) {
    ++i;
    low = high;
    high = RowWavelength(t, i + 1);
  }
  if ((wavelength < low && i > 0) || (wavelength > high && i + 1 < last)) {
    // The last row at or below the wavelength, between rows 0 and last - 1.
    std::size_t a = 0;
    std::size_t b = last - 1;
    // A wavelength below the first row belongs to no segment. Setting b to 0 skips the search and
    // leaves the first pair to extend downwards.
    if (!(RowWavelength(t, 0) <= wavelength)) {
      b = 0;
    }
    while (a < b) {
      // The middle is rounded up because a takes the value mid. With a = 3 and b = 4 a middle
      // rounded down would be 3 and the loop would never end.
      const std::size_t mid = a + (b - a + 1) / 2;
      if (RowWavelength(t, mid) <= wavelength) {
        a = mid;
      } else {
        b = mid - 1;
      }
    }
    i = a;
    low = RowWavelength(t, i);
    high = RowWavelength(t, i + 1);
  }
  // A pair that does not grow, or holds a NaN, cannot be interpolated.
  if (!(high > low)) return kNaN;
  // With 500.0 nm at row 10 and 500.2 nm at row 11, 500.05 nm falls at 10.25. The result is not
  // clamped: a wavelength before the first row gives a negative position, one after the last row a
  // position above last.
  return static_cast<double>(i) + (wavelength - low) / (high - low);
}

PlanOutcome PlanMeasurement(const PlanRequest& request) {
  if (std::optional<PlanOutcome> refused = CheckValues(request)) return *refused;
  const PlanRequest& r = request;
  const PlanTarget target = TargetOf(r);
  const std::optional<Geometry> geometry = GeometryOf(r.instrument);
  if (!geometry) return Refused(PlanRefusalKind::kNoSetting, PlanValue::kRange, r.from, r);
  const Geometry& g = *geometry;
  const Planner planner(r, g);

  // The two extreme windows give the reachable wavelengths, so a range that cannot be covered is
  // refused before any search.
  const Eval lowest = planner.At(g.low);
  const Eval highest = planner.At(g.high);
  const double longest = highest.result.endWavelength;
  const double shortest = lowest.result.startWavelength;
  // Written as a negated comparison so that a NaN limit refuses as well.
  if (!(target.toNm <= longest)) return Refused(PlanRefusalKind::kTooLong, PlanValue::kTo, r.to, r, longest);
  // Passing this also guarantees that the first search starts from a setting that meets its
  // condition. The refusal names the edge when the edge set the low end, so the message points at
  // the input that matters.
  if (!(target.fromNm >= shortest)) {
    return target.raisedByEdge ? Refused(PlanRefusalKind::kTooShort, PlanValue::kEdge, *r.edge, r, shortest)
                               : Refused(PlanRefusalKind::kTooShort, PlanValue::kFrom, r.from, r, shortest);
  }

  const double rowSpan = static_cast<double>(lowest.table.rows - 1);
  const double from = target.fromNm;
  const double to = target.toNm;

  // The first window: the highest setting whose start is still at or below the low end.
  const auto startsBelow = [&](double s) { return from - planner.At(s).result.startWavelength; };
  std::vector<Eval> chosen;
  // The difference from - start shrinks as the setting rises, and it is at least 0 at the lowest
  // setting because of the check above, which is what Highest requires.
  chosen.push_back(planner.At(Highest(startsBelow, g.low, startsBelow(g.low), g.high)));

  PlanOutcome out;
  Plan& plan = out.plan;
  plan.target = target;
  if (chosen.back().result.endWavelength >= to) {
    // One window: the range's ends equally far from the detector's ends, in pixels.
    plan.oneWindow = true;
    // The low margin minus the high margin, in rows. With a span of 1023, the low end at row 100
    // and the high end at row 900, it is 100 - 123 = -23, so the setting is too high. Raising the
    // setting moves both ends to lower rows, so the value falls as Highest needs.
    const auto lowerMargin = [&](double s) {
      const Eval e = planner.At(s);
      return PixelPosition(e.table, from) - (rowSpan - PixelPosition(e.table, to));
    };
    const double greedy = chosen.back().setting;
    const double glow = lowerMargin(g.low);
    if (glow >= 0) {
      // The balance point lies between this setting and the next one up. The second is capped at
      // the first window's setting, beyond which the detector would start above the range.
      const double below = Highest(lowerMargin, g.low, glow, greedy);
      const double above = std::min(Up(below), greedy);
      const Eval a = planner.At(below);
      const Eval b = planner.At(above);
      const auto covers = [&](const Eval& e) {
        return e.result.startWavelength <= from && e.result.endWavelength >= to;
      };
      const double da = std::fabs(lowerMargin(below));
      const double db = std::fabs(lowerMargin(above));
      // Covering the range comes before balance, and a tie goes to the lower setting. If neither
      // candidate covers both ends, the window found first stays.
      if (covers(b) && (!covers(a) || db < da)) {
        chosen.back() = b;
      } else if (covers(a)) {
        chosen.back() = a;
      }
    }
  } else {
    // Each round adds one window, placed as high as the overlap allows, until one reaches the high
    // end.
    while (chosen.back().result.endWavelength < to) {
      if (chosen.size() >= kPlanMaxWindows) {
        return Refused(PlanRefusalKind::kTooManyWindows, PlanValue::kRange, r.from, r,
                       static_cast<double>(kPlanMaxWindows));
      }
      const Eval previous = chosen.back();
      const double previousEnd = previous.result.endWavelength;
      // Both detectors must share at least the overlap: the previous one's last rows and this one's first.
      const auto shares = [&](double s) {
        const Eval e = planner.At(s);
        // The overlap is counted on both detectors because the same stretch of wavelengths can
        // span a different number of pixels on each. With 25 and 22 shared pixels and 20
        // requested, the condition is 22 - 20 = 2.
        const double onPrevious = rowSpan - PixelPosition(previous.table, e.result.startWavelength);
        const double onThis = PixelPosition(e.table, previousEnd);
        return std::min(onPrevious, onThis) - r.overlap;
      };
      // At the previous setting the two windows coincide and share the full row span. CheckValues
      // keeps the overlap below that span, so the search starts from a condition that holds.
      const double next = Highest(shares, previous.setting, shares(previous.setting), g.high);
      // A setting that does not advance would add the same window again and again until the cap,
      // so the plan is refused at once.
      if (!(next > previous.setting)) {
        return Refused(PlanRefusalKind::kTooManyWindows, PlanValue::kRange, r.from, r,
                       static_cast<double>(kPlanMaxWindows));
      }
      chosen.push_back(planner.At(next));
    }
  }

  // The figures between neighbours are filled in only now, because each window needs the finished
  // one on either side.
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    PlanWindow w = WindowOf(chosen[k], g);
    const PixelTable& t = chosen[k].table;
    if (k > 0) {
      const double previousEnd = chosen[k - 1].result.endWavelength;
      w.overlapPixelsPrevious = PixelPosition(t, previousEnd);
      w.overlapNm = previousEnd - w.startWavelength;
    }
    if (k + 1 < chosen.size()) {
      // The next window's start measured on this detector, the counterpart of the previous end
      // used above. It is the same quantity the search held to the requested overlap.
      w.overlapPixelsNext = rowSpan - PixelPosition(t, chosen[k + 1].result.startWavelength);
    }
    // With a single window this test and the one for the last window both hold, so it receives
    // both margins.
    if (k == 0) {
      w.marginLowPixels = PixelPosition(t, from);
      w.marginLowNm = from - w.startWavelength;
      // Needs the shifts of both the window and the target, which exist only with a laser line.
      if (w.startShift && target.fromShift) w.marginLowCm1 = *target.fromShift - *w.startShift;
    }
    if (k + 1 == chosen.size()) {
      w.marginHighPixels = rowSpan - PixelPosition(t, to);
      w.marginHighNm = w.endWavelength - to;
      if (w.endShift && target.toShift) w.marginHighCm1 = *w.endShift - *target.toShift;
    }
    plan.windows.push_back(w);
  }
  return out;
}

namespace {

struct Words {
  std::string_view en;
  std::string_view zh;
};

Words NameOf(PlanValue what) {
  switch (what) {
    case PlanValue::kFrom:
      return {"the range's low end", "范围起点"};
    case PlanValue::kTo:
      return {"the range's high end", "范围终点"};
    case PlanValue::kLaser:
      return {"the laser line", "激光波长"};
    case PlanValue::kOverlap:
      return {"the overlap", "重叠"};
    case PlanValue::kEdge:
      return {"the filter edge", "滤光片边缘"};
    case PlanValue::kPixelCount:
      return {"the pixel count", "像素数"};
    case PlanValue::kOrder:
      return {"the order", "衍射级次"};
    case PlanValue::kDensity:
      return {"the groove density", "光栅刻线密度"};
    case PlanValue::kFocalLength:
      return {"the focal length", "焦距"};
    case PlanValue::kPixelSize:
      return {"the pixel size", "像素尺寸"};
    case PlanValue::kSlitWidth:
      return {"the slit width", "狭缝宽度"};
    case PlanValue::kAlpha:
      return {"the incidence angle", "入射角"};
    case PlanValue::kBeta:
      return {"the diffraction angle", "衍射角"};
    case PlanValue::kRange:
      return {"the range", "范围"};
  }
  // Reached only by a value outside the enumerators, as is possible after a cast from an integer.
  return {"the value", "数值"};
}

std::string_view UnitOf(PlanValue what, PlanUnit unit) {
  switch (what) {
    case PlanValue::kFrom:
    case PlanValue::kTo:
    case PlanValue::kEdge:
    case PlanValue::kRange:
      return unit == PlanUnit::kShift ? "cm-1" : "nm";
    case PlanValue::kLaser:
      return "nm";
    case PlanValue::kDensity:
      return "lines/mm";
    case PlanValue::kFocalLength:
      return "mm";
    case PlanValue::kPixelSize:
    case PlanValue::kSlitWidth:
      return "um";
    default:
      // Counts and angles are printed bare. The refusal does not record whether a typed angle was
      // in degrees or radians.
      return "";
  }
}

std::string Number(double value) {
  std::string s;
  AppendShortest(s, value);
  return s;
}

// The value with its unit, if it has one.
std::string Quantity(double value, std::string_view unit) {
  std::string s = Number(value);
  if (!unit.empty()) {
    s += ' ';
    s += unit;
  }
  return s;
}

// A wavelength limit, and its shift when a laser line is known.
std::string WavelengthLimit(const PlanRefusal& r) {
  // The limit is in nm here even when the request used shifts, which is why its unit is fixed and
  // not taken from UnitOf.
  std::string s = Quantity(r.limit.value_or(kNaN), "nm");
  if (r.laser) s += " (" + Quantity(ShiftOf(*r.laser, r.limit.value_or(kNaN)), "cm-1") + ")";
  return s;
}

}  // namespace

std::string PlanRefusalMessage(const PlanRefusal& r, PlanLanguage language) {
  const bool en = language == PlanLanguage::kEnglish;
  const Words name = NameOf(r.what);
  const std::string nameText(en ? name.en : name.zh);
  const std::string_view unit = UnitOf(r.what, r.unit);
  const std::string value = Quantity(r.value, unit);
  // The pieces are built before the kind is known. A refusal without a limit turns it into NaN
  // text, which does no harm as long as the cases that print a limit are those whose refusals set
  // one. Keep to this when adding a kind.
  const std::string limit = Number(r.limit.value_or(kNaN));
  const std::string limitWithUnit = Quantity(r.limit.value_or(kNaN), unit);
  switch (r.kind) {
    case PlanRefusalKind::kNotFinite:
      return en ? nameText + " is not a finite number: " + Number(r.value) : nameText + "不是有限的数: " + Number(r.value);
    case PlanRefusalKind::kNotPositive:
      return en ? nameText + " must be a wavelength above 0 nm: " + value : nameText + "必须是大于 0 nm 的波长: " + value;
    case PlanRefusalKind::kEmptyRange:
      return en ? "the range from " + Number(r.value) + " to " + limitWithUnit +
                      " is empty: its low end must be below its high end"
                : "范围 " + Number(r.value) + " 至 " + limitWithUnit + " 为空: 起点必须小于终点";
    case PlanRefusalKind::kShiftWithoutLaser:
      return en ? "a range of Raman shifts (cm-1) needs a laser line" : "以拉曼位移 (cm-1) 给出的范围需要激光波长";
    case PlanRefusalKind::kShiftBeyondLaser:
      return en ? nameText + " " + value + " is not below the laser's wavenumber, " + limit +
                      " cm-1: no wavelength has that shift"
                : nameText + " " + value + " 不小于激光的波数 " + limit + " cm-1: 没有波长有这一位移";
    case PlanRefusalKind::kEdgeAboveRange:
      return en ? nameText + " " + value + " is not below the range's high end, " + limitWithUnit +
                      ": nothing of the range is left"
                : nameText + " " + value + " 不低于范围终点 " + limitWithUnit + ": 范围内没有可用的部分";
    case PlanRefusalKind::kTooLong:
      return en ? nameText + " " + value +
                      " is beyond the longest wavelength this grating reaches in this order with this geometry, " +
                      WavelengthLimit(r)
                : nameText + " " + value + " 超出此光栅在此级次与此几何下能达到的最长波长 " + WavelengthLimit(r);
    case PlanRefusalKind::kTooShort:
      return en ? nameText + " " + value +
                      " is below the shortest wavelength this grating reaches in this order with this geometry, " +
                      WavelengthLimit(r)
                : nameText + " " + value + " 低于此光栅在此级次与此几何下能达到的最短波长 " + WavelengthLimit(r);
    case PlanRefusalKind::kNoSetting:
      return en ? "this geometry has no setting at which the detector reads from short to long wavelengths"
                : "此几何下没有使探测器从短波到长波依次排列的设置";
    case PlanRefusalKind::kOverlap:
      return en ? "the overlap " + Number(r.value) + " pixels must be at least 0 and below " + limit +
                      ", the pixels from the detector's first row to its last"
                : "重叠 " + Number(r.value) + " 像素必须不小于 0 且小于 " + limit + " (探测器从第一行到最后一行的像素数)";
    case PlanRefusalKind::kTooFewPixels:
      return en ? "the pixel count " + Number(r.value) + " is too small: a plan needs a detector of at least 2 pixels"
                : "像素数 " + Number(r.value) + " 太小: 规划需要至少 2 个像素的探测器";
    case PlanRefusalKind::kInstrument:
      // The order is a whole number with a minimum of 1, so it gets its own wording, while the
      // other instrument values only have to exceed 0.
      if (r.what == PlanValue::kOrder) {
        return en ? "the order must be at least 1: " + Number(r.value) : "衍射级次必须至少为 1: " + Number(r.value);
      }
      return en ? nameText + " must be above 0: " + value : nameText + "必须大于 0: " + value;
    case PlanRefusalKind::kTooManyWindows:
      return en ? "the range needs more than " + limit + " windows at this overlap"
                : "在此重叠下覆盖该范围需要超过 " + limit + " 个窗口";
  }
  return en ? "no plan" : "无法规划";
}

std::optional<double> PlanTargetFigure(const PlanTarget& t, PlanTargetField field) {
  switch (field) {
    case PlanTargetField::kFromNm:
      return t.fromNm;
    case PlanTargetField::kToNm:
      return t.toNm;
    case PlanTargetField::kFromShift:
      return t.fromShift;
    case PlanTargetField::kToShift:
      return t.toShift;
    case PlanTargetField::kLaser:
      return t.laser;
    case PlanTargetField::kEdgeNm:
      return t.edgeNm;
  }
  return std::nullopt;
}

// Optional members pass straight through, so an empty overlap, margin or shift stays empty for the
// caller. The margins in nm and cm-1 have no field and must be read from the window itself.
std::optional<double> PlanWindowFigure(const PlanWindow& w, PlanWindowField field) {
  switch (field) {
    case PlanWindowField::kCenterWavelength:
      return w.centerWavelength;
    case PlanWindowField::kAlphaDeg:
      return w.alphaDeg;
    case PlanWindowField::kBetaDeg:
      return w.betaDeg;
    case PlanWindowField::kStartWavelength:
      return w.startWavelength;
    case PlanWindowField::kEndWavelength:
      return w.endWavelength;
    case PlanWindowField::kStartShift:
      return w.startShift;
    case PlanWindowField::kEndShift:
      return w.endShift;
    case PlanWindowField::kOverlapPixelsPrevious:
      return w.overlapPixelsPrevious;
    case PlanWindowField::kOverlapPixelsNext:
      return w.overlapPixelsNext;
    case PlanWindowField::kOverlapNm:
      return w.overlapNm;
    case PlanWindowField::kMarginLowPixels:
      return w.marginLowPixels;
    case PlanWindowField::kMarginHighPixels:
      return w.marginHighPixels;
  }
  return std::nullopt;
}

}  // namespace sorvane
