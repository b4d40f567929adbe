/*
 * Checks the planner that covers a wavelength or Raman shift range with as few overlapping
 * spectrometer windows as it can. CheckPlan does most of the work: it recomputes a plan's figures
 * from the calculator and its pixel tables, compares them mostly bit for bit, and shows for plans
 * of several windows that none could be set higher. Random requests, presets, filter edges and
 * custom geometries pass through it. Other tests cover the refusals with their messages in two
 * languages, the PixelPosition lookup that overlaps and margins rest on, and the columns of the
 * CSV header.
 */
#include "calc/plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "calc/angle.h"
#include "calc/numtext.h"
#include "calc/setup.h"
#include "presets/presets.h"

namespace sorvane {
namespace {

// Stricter than ==: 0.0 and -0.0 differ, and a NaN equals one with the same bytes.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Describe(const PlanRequest& r) {
  const SpectrometerInput& in = r.instrument;
  std::ostringstream out;
  // Seventeen significant digits identify a double, so the streamed figures of a failing request
  // can be typed back in.
  out.precision(17);
  out << "row " << in.modelRow << ", N " << in.density << ", alpha " << in.alpha << " (unit " << in.alphaUnit
      << "), beta " << in.beta << " (unit " << in.betaUnit << "), m " << in.order << ", f " << in.focalLength
      << ", p " << in.pixelSize << ", n " << in.pixelCount << ", s " << in.slitWidth << "; "
      << (r.unit == PlanUnit::kShift ? "shift " : "nm ") << r.from << " to " << r.to << ", laser "
      << (r.laser ? std::to_string(*r.laser) : "none") << ", overlap " << r.overlap << ", edge "
      << (r.edge ? std::to_string(*r.edge) : "none");
  return out.str();
}

// The window's input with its setting moved up a little: 1e-9 of the centre wavelength, or 1e-9
// rad on both angles of the custom row.
SpectrometerInput NudgedUp(const SpectrometerInput& in) {
  SpectrometerInput up = in;
  if (in.modelRow == CustomModelRow) {
    // Both angles move by the same amount in radians, so their difference stays fixed and just the
    // grating turns. A box in degrees needs the converted step, about 5.7e-8 degrees.
    up.alpha += in.alphaUnit == kDegrees ? RadToDeg(1e-9) : 1e-9;
    up.beta += in.betaUnit == kDegrees ? RadToDeg(1e-9) : 1e-9;
  } else {
    // The step is relative: at 500 nm it is 5e-7 nm.
    up.centerWavelength *= 1 + 1e-9;
  }
  return up;
}

PixelTable TableOf(const SpectrometerInput& in, std::optional<double> laser = std::nullopt) {
  return MakePixelTable(in, CalculateSpectrometer(in), laser);
}

// The pixels two neighbours share: on the lower window's detector and on the higher one's.
struct Shared {
  double onLower;
  double onHigher;
};
Shared SharedPixels(const SpectrometerInput& lower, const SpectrometerInput& higher) {
  const PixelTable a = TableOf(lower);
  const PixelTable b = TableOf(higher);
  const double span = static_cast<double>(a.rows - 1);
  // Positions count from 0 to rows - 1. With 2000 rows, a higher window that starts at position
  // 1979 of the lower detector leaves 1999 - 1979 = 20 pixels there. On the higher detector the
  // position of the lower window's end is the count itself.
  return {span - PixelPosition(a, CalculateSpectrometer(higher).startWavelength),
          PixelPosition(b, CalculateSpectrometer(lower).endWavelength)};
}

// Every property a plan promises, for one request.
// centred: a single window's margins are equal (false only where the highest forward-reading
// setting stops the window short of that).
void CheckPlan(const PlanRequest& request, const Plan& plan, bool centred = true) {
  SCOPED_TRACE(Describe(request));
  const std::vector<PlanWindow>& windows = plan.windows;
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(plan.oneWindow, windows.size() == 1);
  const PlanTarget& target = plan.target;
  const bool custom = request.instrument.modelRow == CustomModelRow;
  const GratingAngles typed = DeriveGratingAngles(request.instrument);

  // Each window is the page's calculation at its setting, bit for bit.
  for (std::size_t k = 0; k < windows.size(); ++k) {
    SCOPED_TRACE("window " + std::to_string(k + 1));
    const PlanWindow& w = windows[k];
    // Starts as the request's own instrument and takes over just the setting, so the byte
    // comparison below reveals a change in other fields.
    SpectrometerInput expected = request.instrument;
    if (custom) {
      expected.alpha = w.input.alpha;
      expected.beta = w.input.beta;
      EXPECT_TRUE(SameBits(ShownAndReadBack(w.input.alpha), w.input.alpha)) << w.input.alpha;
      EXPECT_TRUE(SameBits(ShownAndReadBack(w.input.beta), w.input.beta)) << w.input.beta;
      const GratingAngles moved = DeriveGratingAngles(w.input);
      // Both angles are rounded to what the page shows, so their difference may drift by that
      // rounding, but not by more than 1e-12 rad.
      EXPECT_NEAR((moved.beta - moved.alpha) - (typed.beta - typed.alpha), 0, 1e-12);
      // After its Calculate the page shows the result's angles in the boxes' units; a later
      // Calculate reads those back and must find the same setting.
      const auto shownAfter = [](double radians, int unit) {
        return ShownAndReadBack(unit == kDegrees ? RadToDeg(radians) : radians);
      };
      EXPECT_TRUE(SameBits(shownAfter(moved.alpha, w.input.alphaUnit), w.input.alpha)) << w.input.alpha;
      EXPECT_TRUE(SameBits(shownAfter(moved.beta, w.input.betaUnit), w.input.beta)) << w.input.beta;
    } else {
      expected.centerWavelength = w.input.centerWavelength;
      EXPECT_TRUE(SameBits(ShownAndReadBack(w.input.centerWavelength), w.input.centerWavelength));
    }
    EXPECT_EQ(0, std::memcmp(&expected, &w.input, sizeof expected)) << "only the setting differs";
    const SpectrometerResult r = CalculateSpectrometer(w.input);
    EXPECT_EQ(0, std::memcmp(&r, &w.result, sizeof r));
    const PixelTable t = MakePixelTable(w.input, r, request.laser);
    const PixelRow first = PixelRowAt(t, 0);
    const PixelRow last = PixelRowAt(t, t.rows - 1);
    EXPECT_TRUE(SameBits(first.wavelength, w.startWavelength));
    EXPECT_TRUE(SameBits(last.wavelength, w.endWavelength));
    EXPECT_TRUE(SameBits(RadToDeg(r.alpha), w.alphaDeg));
    EXPECT_TRUE(SameBits(RadToDeg(r.beta), w.betaDeg));
    // The custom row has no typed centre wavelength, so it is taken from the row with offset 0.
    // firstOffset is the offset of row 0: if it is -1000, that is row 1000.
    const double centre = custom ? PixelRowAt(t, static_cast<std::size_t>(-t.firstOffset)).wavelength
                                 : w.input.centerWavelength;
    EXPECT_TRUE(SameBits(centre, w.centerWavelength));
    ASSERT_EQ(request.laser.has_value(), w.startShift.has_value());
    if (request.laser) {
      EXPECT_TRUE(SameBits(*first.shift, *w.startShift));
      EXPECT_TRUE(SameBits(*last.shift, *w.endShift));
    }
    // Overlaps exist at inner joints and margins at the two outer ends, so a single window has
    // both margins and no overlap.
    EXPECT_EQ(k > 0, w.overlapPixelsPrevious.has_value());
    EXPECT_EQ(k > 0, w.overlapNm.has_value());
    EXPECT_EQ(k + 1 < windows.size(), w.overlapPixelsNext.has_value());
    EXPECT_EQ(k == 0, w.marginLowPixels.has_value());
    EXPECT_EQ(k + 1 == windows.size(), w.marginHighPixels.has_value());
  }

  // The windows cover the range.
  EXPECT_LE(windows.front().startWavelength, target.fromNm);
  EXPECT_GE(windows.back().endWavelength, target.toNm);
  const double rowSpan = static_cast<double>(PixelRowCount(request.instrument)) - 1;
  const PlanWindow& low = windows.front();
  const PlanWindow& high = windows.back();
  EXPECT_TRUE(SameBits(PixelPosition(TableOf(low.input), target.fromNm), *low.marginLowPixels));
  EXPECT_TRUE(SameBits(rowSpan - PixelPosition(TableOf(high.input), target.toNm), *high.marginHighPixels));
  EXPECT_TRUE(SameBits(target.fromNm - low.startWavelength, *low.marginLowNm));
  EXPECT_TRUE(SameBits(high.endWavelength - target.toNm, *high.marginHighNm));

  // Neighbours share at least the overlap on both detectors: by the reported figures, and by the
  // pixel table's own rows (the row that many pixels from the end sees a shared wavelength).
  for (std::size_t k = 1; k < windows.size(); ++k) {
    SCOPED_TRACE("windows " + std::to_string(k) + " and " + std::to_string(k + 1));
    const PlanWindow& a = windows[k - 1];
    const PlanWindow& b = windows[k];
    const Shared shared = SharedPixels(a.input, b.input);
    EXPECT_TRUE(SameBits(shared.onLower, *a.overlapPixelsNext));
    EXPECT_TRUE(SameBits(shared.onHigher, *b.overlapPixelsPrevious));
    EXPECT_GE(*a.overlapPixelsNext, request.overlap);
    EXPECT_GE(*b.overlapPixelsPrevious, request.overlap);
    EXPECT_TRUE(SameBits(a.endWavelength - b.startWavelength, *b.overlapNm));
    const PixelTable ta = TableOf(a.input);
    const PixelTable tb = TableOf(b.input);
    // Rounding goes toward the shared side, so a fractional overlap asks no more than was
    // promised. With 2000 rows and an overlap of 2.5, the start of b may lie at position 1996.5 on
    // a, so row 1997 must have reached it. On b, row 2 must not have passed the end of a.
    const auto fromEnd = static_cast<std::size_t>(std::ceil(rowSpan - request.overlap));
    EXPECT_GE(PixelRowAt(ta, fromEnd).wavelength, b.startWavelength);
    const auto fromStart = static_cast<std::size_t>(std::floor(request.overlap));
    EXPECT_LE(PixelRowAt(tb, fromStart).wavelength, a.endWavelength);
    EXPECT_LT(a.startWavelength, b.startWavelength);
  }

  if (windows.size() == 1) {
    // Equal margins, to 1e-6 nm of setting: the pixels' difference times a pixel's bandwidth.
    const PlanWindow& w = windows.front();
    const PixelTable t = TableOf(w.input);
    // The wider of the two end pixels turns the difference in pixels into nm. At 0.02 nm a pixel,
    // 1e-6 nm allows 0.00005 pixels.
    const double bandwidth = std::max(PixelRowAt(t, 0).bandwidthNm, PixelRowAt(t, t.rows - 1).bandwidthNm);
    EXPECT_GE(*w.marginLowPixels, 0);
    EXPECT_GE(*w.marginHighPixels, 0);
    if (centred) {
      EXPECT_LE(std::fabs(*w.marginLowPixels - *w.marginHighPixels) * bandwidth, 1e-6)
          << *w.marginLowPixels << " vs " << *w.marginHighPixels;
    }
    // A single window is not pushed to its highest setting, so the checks below do not apply to
    // it, and windows.size() - 2 would wrap around.
    return;
  }

  // Fewest windows: each setting is the highest that keeps its promise (a little higher breaks
  // it), so greedy steps reach furthest, and the last but one still ends below the range's end.
  EXPECT_LT(windows[windows.size() - 2].endWavelength, target.toNm);
  // The first window is held by the low end of the range: moved up a little, it must start above
  // it.
  EXPECT_GT(CalculateSpectrometer(NudgedUp(windows.front().input)).startWavelength, target.fromNm);
  for (std::size_t k = 1; k < windows.size(); ++k) {
    SCOPED_TRACE("window " + std::to_string(k + 1) + " nudged up");
    // The window before stays where it is and the current one moves up, so the overlap has to drop
    // below the request on at least one detector.
    const Shared shared = SharedPixels(windows[k - 1].input, NudgedUp(windows[k].input));
    EXPECT_LT(std::min(shared.onLower, shared.onHigher), request.overlap);
  }
}

// A uniform double in [a, b) from the generator's bits, the same on every library.
double Uniform(std::mt19937_64& g, double a, double b) {
  // The shift leaves 53 bits, as many as a double holds, and the factor 2^-53 maps them to [0, 1)
  // without rounding.
  return a + (b - a) * (static_cast<double>(g() >> 11) * 0x1p-53);
}
int UniformInt(std::mt19937_64& g, int a, int b) {  // [a, b]
  // b must not be below a. From 0 to 4 there are b - a + 1 = 5 values, so the remainder runs from
  // 0 to 4.
  return a + static_cast<int>(g() % static_cast<std::uint64_t>(b - a + 1));
}

// The draws share one generator, so adding, removing or reordering a draw changes the requests
// that follow for the same seed.
PlanRequest RandomRequest(std::mt19937_64& g) {
  const int row = UniformInt(g, 0, 4);
  PageOverrides o;
  if (UniformInt(g, 0, 2) == 0) o.density = std::array{300.0, 600.0, 1200.0, 1800.0, 2400.0}[UniformInt(g, 0, 4)];
  if (UniformInt(g, 0, 3) == 0) o.order = 2;
  if (UniformInt(g, 0, 2) == 0) o.focalLength = Uniform(g, 100, 1000);
  if (UniformInt(g, 0, 2) == 0) o.pixelSize = Uniform(g, 5, 30);
  // One request in three overrides the pixel count, and one in six of those gets a tiny detector
  // of 2 to 9 pixels to exercise the smallest tables.
  if (UniformInt(g, 0, 2) == 0) o.pixelCount = UniformInt(g, 0, 5) == 0 ? UniformInt(g, 2, 9) : UniformInt(g, 16, 4096);
  if (row == CustomModelRow) {
    const double alpha = Uniform(g, -20, 30);
    const double beta = alpha + Uniform(g, -20, 40);  // ψ of either sign
    o.angleUnit = UniformInt(g, 0, 1);
    o.alpha = o.angleUnit == kDegrees ? alpha : DegToRad(alpha);
    o.beta = o.angleUnit == kDegrees ? beta : DegToRad(beta);
  }
  PlanRequest r;
  r.instrument = *PageInput(row, UniformInt(g, 0, 1), o);
  const int laser = UniformInt(g, 0, 5);
  // 0 means no laser, and 1 to 5 pick a line from the array. The last line is random and is drawn
  // even when another one is picked.
  if (laser > 0) r.laser = std::array{405.0, 532.0, 632.8, 785.0, Uniform(g, 300, 900)}[laser - 1];
  // Shifts need a laser, so a request without one stays in nm.
  r.unit = r.laser && UniformInt(g, 0, 1) == 0 ? PlanUnit::kShift : PlanUnit::kNm;
  double width = 0;
  if (r.unit == PlanUnit::kShift) {
    r.from = Uniform(g, -1000, 3500);
    // The exponent is uniform, not the width, so narrow and wide ranges both come up often: from 1
    // to about 3981 cm-1 here and from 0.1 to about 501 nm below.
    width = std::pow(10.0, Uniform(g, 0, 3.6));
  } else {
    r.from = Uniform(g, 150, 1100);
    width = std::pow(10.0, Uniform(g, -1, 2.7));
  }
  r.to = r.from + width;
  // The edge falls between half a width below the low end and 0.8 of a width above it, so it
  // raises the start in some requests and stays below the high end.
  if (UniformInt(g, 0, 2) == 0) r.edge = r.from + Uniform(g, -0.5, 0.8) * width;
  const double rows = static_cast<double>(PixelRowCount(r.instrument));
  // 20 is listed three times to be drawn in about three of eight requests; the last entry scales
  // with the detector.
  const double overlaps[] = {0, 1, 2.5, 20, 20, 20, 100, std::floor(rows / 3)};
  r.overlap = overlaps[UniformInt(g, 0, 7)];
  return r;
}

TEST(Plan, RandomInstrumentsAndRangesKeepEveryPromise) {
  std::mt19937_64 g(20261225);
  int planned = 0;
  int single = 0;
  int several = 0;
  int customs = 0;
  int shifts = 0;
  int raised = 0;
  for (int i = 0; i < 600; ++i) {
    PlanRequest r = RandomRequest(g);
    // On a small detector a drawn overlap can reach the whole span, which is refused as kOverlap.
    // That kind is not accepted below, so the overlap falls back to 0.
    if (r.overlap >= static_cast<double>(PixelRowCount(r.instrument)) - 1) r.overlap = 0;
    const PlanOutcome out = PlanMeasurement(r);
    if (out.refusal) {
      // Ranges drawn at random may be out of reach or past the laser's wavenumber: those are
      // refused, with the value named (the refusals have their own test).
      const PlanRefusalKind kind = out.refusal->kind;
      EXPECT_TRUE(kind == PlanRefusalKind::kTooLong || kind == PlanRefusalKind::kTooShort ||
                  kind == PlanRefusalKind::kShiftBeyondLaser || kind == PlanRefusalKind::kEdgeAboveRange ||
                  kind == PlanRefusalKind::kTooManyWindows)
          << Describe(r) << ": " << PlanRefusalMessage(*out.refusal, PlanLanguage::kEnglish);
      continue;
    }
    CheckPlan(r, out.plan);
    if (::testing::Test::HasFailure()) return;  // the first failing input is the one to read
    ++planned;
    ++(out.plan.oneWindow ? single : several);
    customs += r.instrument.modelRow == CustomModelRow;
    shifts += r.unit == PlanUnit::kShift;
    raised += out.plan.target.raisedByEdge;
  }
  // The draw reaches every kind of plan often.
  EXPECT_GT(planned, 300);
  EXPECT_GT(single, 50);
  EXPECT_GT(several, 50);
  EXPECT_GT(customs, 40);
  EXPECT_GT(shifts, 40);
  EXPECT_GT(raised, 20);
}

TEST(Plan, RamanRangeOnEveryPresetAndBothDetectors) {
  for (int row = 0; row < static_cast<int>(SpectrometerPresets.size()); ++row) {
    for (int ccd = 0; ccd < static_cast<int>(CcdPresets.size()); ++ccd) {
      PlanRequest r;
      r.instrument = *PageInput(row, ccd);
      r.unit = PlanUnit::kShift;
      r.from = 200;
      r.to = 3500;
      r.laser = 532;
      const PlanOutcome out = PlanMeasurement(r);
      // The message is evaluated just when the assertion fails, and then the refusal is present,
      // so dereferencing it is valid.
      ASSERT_FALSE(out.refusal) << Describe(r) << ": " << PlanRefusalMessage(*out.refusal);
      CheckPlan(r, out.plan);
      EXPECT_TRUE(SameBits(*out.plan.target.fromShift, 200));
      // 532 nm is about 18796.99 cm-1. Minus the shift of 200 that is 18596.99 cm-1, or about
      // 537.72 nm. The comparison is bitwise, so regrouping the planner's arithmetic could fail
      // here by the last bit.
      EXPECT_TRUE(SameBits(out.plan.target.fromNm, 10000000 / (10000000 / 532.0 - 200)));
    }
  }
}

// The overlap can be short on either detector: with diffraction angles above 0 the later window's
// detector has the wider pixels (in nm) at the shared stretch, with angles below 0 the earlier one.
TEST(Plan, EitherDetectorCanSetTheStep) {
  struct Case {
    const char* what;
    double alpha, beta;  // custom row, degrees
    double from, to;
    // True when the later window's detector is the one that ends up with just the requested
    // overlap.
    bool laterBinds;
  };
  const Case cases[] = {
      {"diffraction angles above 0", 3.1, 33.1, 500, 700, true},
      {"diffraction angles below 0", 40, -10, 240, 330, false},
  };
  for (const Case& c : cases) {
    PageOverrides o;
    o.alpha = c.alpha;
    o.beta = c.beta;
    PlanRequest r;
    r.instrument = *PageInput(CustomModelRow, 0, o);
    r.from = c.from;
    r.to = c.to;
    const PlanOutcome out = PlanMeasurement(r);
    ASSERT_FALSE(out.refusal) << c.what << ": " << PlanRefusalMessage(*out.refusal, PlanLanguage::kEnglish);
    ASSERT_GT(out.plan.windows.size(), 2u) << c.what;
    CheckPlan(r, out.plan);
    for (std::size_t k = 1; k < out.plan.windows.size(); ++k) {
      const double onEarlier = *out.plan.windows[k - 1].overlapPixelsNext;
      const double onLater = *out.plan.windows[k].overlapPixelsPrevious;
      // The binding detector meets the overlap within 1e-6 pixels, and the other must exceed it by
      // more than 1e-3. That gap makes a swap of the two detectors show up.
      EXPECT_NEAR(r.overlap, c.laterBinds ? onLater : onEarlier, 1e-6) << c.what << ", window " << k + 1;
      EXPECT_GT(c.laterBinds ? onEarlier : onLater, r.overlap + 1e-3) << c.what << ", window " << k + 1;
    }
  }
}

TEST(Plan, EdgeRaisesTheLowEndAndSaysSo) {
  struct Case {
    PlanUnit unit;
    double from, to, edge;
    bool raises;
    double fromNm;
  };
  // An edge equal to the low end does not raise it. In shift units a larger number is a longer
  // wavelength, so an edge of 300 raises the start of 100, to about 540.63 nm, while -50 does not.
  const Case cases[] = {
      {PlanUnit::kNm, 500, 560, 520, true, 520},
      {PlanUnit::kNm, 500, 560, 480, false, 500},
      {PlanUnit::kNm, 500, 560, 500, false, 500},
      {PlanUnit::kShift, 100, 1500, 300, true, 10000000 / (10000000 / 532.0 - 300)},
      {PlanUnit::kShift, 100, 1500, -50, false, 10000000 / (10000000 / 532.0 - 100)},
  };
  for (const Case& c : cases) {
    PlanRequest r;
    r.instrument = *PageInput(1, 0);
    r.unit = c.unit;
    r.from = c.from;
    r.to = c.to;
    r.edge = c.edge;
    r.laser = 532;
    const PlanOutcome out = PlanMeasurement(r);
    ASSERT_FALSE(out.refusal) << Describe(r);
    EXPECT_EQ(c.raises, out.plan.target.raisedByEdge) << Describe(r);
    EXPECT_TRUE(SameBits(c.fromNm, out.plan.target.fromNm)) << Describe(r) << ": " << out.plan.target.fromNm;
    // In nm the table's from and edge are wavelengths, so the comparison with a shift is meant for
    // the kShift rows.
    EXPECT_TRUE(SameBits(c.raises ? c.edge : c.from, *out.plan.target.fromShift) || c.unit == PlanUnit::kNm)
        << Describe(r);
    CheckPlan(r, out.plan);
  }
}

TEST(Plan, EveryRefusalNamesItsValue) {
  // Static, so that the lambdas below can use them without a capture. A lambda with a capture
  // would not convert to the function pointer in Case.
  static constexpr double inf = std::numeric_limits<double>::infinity();
  static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    void (*change)(PlanRequest&);
    PlanRefusalKind kind;
    PlanValue value;
    const char* english;  // a part of the English message
    const char* chinese;  // a part of the Chinese one
  };
  const Case cases[] = {
      {"from inf", [](PlanRequest& r) { r.from = inf; }, PlanRefusalKind::kNotFinite, PlanValue::kFrom,
       "the range's low end is not a finite number: inf", "范围起点不是有限的数: inf"},
      {"to nan", [](PlanRequest& r) { r.to = nan; }, PlanRefusalKind::kNotFinite, PlanValue::kTo,
       "the range's high end is not a finite number: nan", "范围终点"},
      {"laser nan", [](PlanRequest& r) { r.laser = nan; }, PlanRefusalKind::kNotFinite, PlanValue::kLaser,
       "the laser line is not a finite number", "激光波长"},
      {"edge -inf", [](PlanRequest& r) { r.edge = -inf; }, PlanRefusalKind::kNotFinite, PlanValue::kEdge, "-inf",
       "滤光片边缘"},
      {"overlap nan", [](PlanRequest& r) { r.overlap = nan; }, PlanRefusalKind::kNotFinite, PlanValue::kOverlap,
       "the overlap is not a finite number", "重叠"},
      {"focal inf", [](PlanRequest& r) { r.instrument.focalLength = inf; }, PlanRefusalKind::kNotFinite,
       PlanValue::kFocalLength, "the focal length", "焦距"},
      {"slit nan", [](PlanRequest& r) { r.instrument.slitWidth = nan; }, PlanRefusalKind::kNotFinite,
       PlanValue::kSlitWidth, "the slit width", "狭缝宽度"},
      {"custom alpha inf",
       [](PlanRequest& r) {
         // The angles are the setting on the custom row, so that row is chosen before alpha is
         // made infinite.
         r.instrument = *PageInput(CustomModelRow, 0);
         r.instrument.alpha = inf;
       },
       PlanRefusalKind::kNotFinite, PlanValue::kAlpha, "the incidence angle", "入射角"},
      {"inverted", [](PlanRequest& r) { r.to = 400; }, PlanRefusalKind::kEmptyRange, PlanValue::kRange,
       "the range from 500 to 400 nm is empty", "范围 500 至 400 nm 为空"},
      {"empty", [](PlanRequest& r) { r.to = 500; }, PlanRefusalKind::kEmptyRange, PlanValue::kRange,
       "from 500 to 500 nm", "500 至 500 nm"},
      {"negative wavelength",
       [](PlanRequest& r) {
         r.from = -5;
       },
       PlanRefusalKind::kNotPositive, PlanValue::kFrom, "the range's low end must be a wavelength above 0 nm: -5 nm",
       "-5 nm"},
      {"laser 0", [](PlanRequest& r) { r.laser = 0; }, PlanRefusalKind::kNotPositive, PlanValue::kLaser,
       "the laser line must be a wavelength above 0 nm: 0 nm", "激光波长"},
      {"shifts without a laser",
       [](PlanRequest& r) {
         r.unit = PlanUnit::kShift;
         r.from = 200;
         r.to = 3500;
       },
       PlanRefusalKind::kShiftWithoutLaser, PlanValue::kFrom, "needs a laser line", "需要激光波长"},
      {"shift beyond the laser's wavenumber",
       [](PlanRequest& r) {
         r.unit = PlanUnit::kShift;
         // 10000000 / 500 is 20000 cm-1, so the high end equals the laser's wavenumber. Equality
         // is refused too, because the wavelength would be infinite.
         r.laser = 500;
         r.from = 200;
         r.to = 20000;
       },
       PlanRefusalKind::kShiftBeyondLaser, PlanValue::kTo,
       "the range's high end 20000 cm-1 is not below the laser's wavenumber, 20000 cm-1", "20000 cm-1"},
      {"edge shift beyond the laser's wavenumber",
       [](PlanRequest& r) {
         r.unit = PlanUnit::kShift;
         r.laser = 500;
         r.from = 200;
         // The range itself lies below the laser's wavenumber here, so the edge has to be the
         // value named.
         r.to = 3000;
         r.edge = 25000;
       },
       PlanRefusalKind::kShiftBeyondLaser, PlanValue::kEdge, "the filter edge 25000 cm-1", "滤光片边缘 25000 cm-1"},
      {"edge above the range", [](PlanRequest& r) { r.edge = 600; }, PlanRefusalKind::kEdgeAboveRange,
       PlanValue::kEdge, "the filter edge 600 nm is not below the range's high end, 550 nm", "600 nm"},
      {"beyond the longest wavelength", [](PlanRequest& r) { r.to = 2000; }, PlanRefusalKind::kTooLong,
       PlanValue::kTo, "the range's high end 2000 nm is beyond the longest wavelength", "2000 nm 超出"},
      {"no forward-reading setting",
       [](PlanRequest& r) {
         PageOverrides o;
         // The sines of -80 and 100 degrees cancel, and they still do when both angles turn
         // together. Their sum in the grating equation stays 0, so no setting gives a positive
         // wavelength.
         o.alpha = -80;
         o.beta = 100;
         r.instrument = *PageInput(CustomModelRow, 0, o);
       },
       PlanRefusalKind::kNoSetting, PlanValue::kRange, "this geometry has no setting", "此几何下没有"},
      {"overlap of the whole detector", [](PlanRequest& r) { r.overlap = 2000; }, PlanRefusalKind::kOverlap,
       PlanValue::kOverlap, "the overlap 2000 pixels must be at least 0 and below 1999", "重叠 2000 像素"},
      {"overlap of the detector's span", [](PlanRequest& r) { r.overlap = 1999; }, PlanRefusalKind::kOverlap,
       PlanValue::kOverlap, "below 1999", "小于 1999"},
      {"negative overlap", [](PlanRequest& r) { r.overlap = -1; }, PlanRefusalKind::kOverlap, PlanValue::kOverlap,
       "the overlap -1 pixels", "重叠 -1 像素"},
      {"one pixel", [](PlanRequest& r) { r.instrument.pixelCount = 1; }, PlanRefusalKind::kTooFewPixels,
       PlanValue::kPixelCount, "the pixel count 1 is too small", "像素数 1"},
      {"negative pixel count", [](PlanRequest& r) { r.instrument.pixelCount = -7; }, PlanRefusalKind::kTooFewPixels,
       PlanValue::kPixelCount, "-7", "-7"},
      {"order 0", [](PlanRequest& r) { r.instrument.order = 0; }, PlanRefusalKind::kInstrument, PlanValue::kOrder,
       "the order must be at least 1: 0", "衍射级次"},
      {"density 0", [](PlanRequest& r) { r.instrument.density = 0; }, PlanRefusalKind::kInstrument,
       PlanValue::kDensity, "the groove density must be above 0: 0 lines/mm", "光栅刻线密度必须大于 0"},
      {"negative pixel size", [](PlanRequest& r) { r.instrument.pixelSize = -15; }, PlanRefusalKind::kInstrument,
       PlanValue::kPixelSize, "the pixel size must be above 0: -15 um", "像素尺寸"},
      {"too many windows",
       [](PlanRequest& r) {
         // A detector of three pixels moves on by about one pixel per window at this overlap, so
         // reaching 1400 nm takes more than 1000 of them.
         r.instrument.pixelCount = 3;
         r.overlap = 0.999;
         r.to = 1400;
       },
       PlanRefusalKind::kTooManyWindows, PlanValue::kRange, "more than 1000 windows", "1000 个窗口"},
  };
  for (const Case& c : cases) {
    PlanRequest r;
    r.instrument = *PageInput(0, 0);
    r.from = 500;
    r.to = 550;
    c.change(r);
    const PlanOutcome out = PlanMeasurement(r);
    ASSERT_TRUE(out.refusal) << c.what << ": " << Describe(r);
    EXPECT_TRUE(out.plan.windows.empty()) << c.what;
    EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(out.refusal->kind)) << c.what;
    EXPECT_EQ(static_cast<int>(c.value), static_cast<int>(out.refusal->what)) << c.what;
    const std::string en = PlanRefusalMessage(*out.refusal, PlanLanguage::kEnglish);
    // Without a language argument the message is in Chinese.
    const std::string zh = PlanRefusalMessage(*out.refusal);
    EXPECT_NE(std::string::npos, en.find(c.english)) << c.what << ": " << en;
    EXPECT_NE(std::string::npos, zh.find(c.chinese)) << c.what << ": " << zh;
  }
}

TEST(Plan, TheLimitOfAReachRefusalIsItselfReachable) {
  PlanRequest r;
  r.instrument = *PageInput(2, 1);
  r.from = 500;
  r.to = 5000;
  const PlanOutcome refused = PlanMeasurement(r);
  ASSERT_TRUE(refused.refusal);
  ASSERT_EQ(static_cast<int>(PlanRefusalKind::kTooLong), static_cast<int>(refused.refusal->kind));
  // The reported limit is turned into a request: the last 1 nm below it has to be plannable.
  r.from = *refused.refusal->limit - 1;
  r.to = *refused.refusal->limit;
  const PlanOutcome out = PlanMeasurement(r);
  ASSERT_FALSE(out.refusal) << PlanRefusalMessage(*out.refusal, PlanLanguage::kEnglish);
  // Centring would take the window past the last forward-reading setting: it stays at that
  // setting, its last row on the limit.
  CheckPlan(r, out.plan, false);
  ASSERT_EQ(1u, out.plan.windows.size());
  // Compared bit for bit: the limit in the refusal is the very wavelength of the last row.
  EXPECT_TRUE(SameBits(*refused.refusal->limit, out.plan.windows.front().endWavelength));
}

TEST(PixelPosition, RowsGiveTheirOwnIndexAndMidpointsLieBetween) {
  for (int model = 0; model < static_cast<int>(SpectrometerPresets.size()); ++model) {
    // 2 is the smallest count used, because the check past the ends needs rows 0 and 1.
    for (int pixels : {2, 3, 17, 1024, 2000}) {
      PageOverrides o;
      o.pixelCount = pixels;
      const SpectrometerInput in = *PageInput(model, 0, o);
      const PixelTable t = TableOf(in);
      // Samples about 50 rows at most: 2000 rows give a step of 41 and 49 samples, while 17 rows
      // are visited one by one.
      for (std::size_t i = 0; i < t.rows; i += 1 + t.rows / 50) {
        const double at = PixelRowAt(t, i).wavelength;
        EXPECT_TRUE(SameBits(static_cast<double>(i), PixelPosition(t, at))) << model << ", " << pixels << ", row " << i;
        if (i + 1 < t.rows) {
          const double mid = (at + PixelRowAt(t, i + 1).wavelength) / 2;
          EXPECT_NEAR(static_cast<double>(i) + 0.5, PixelPosition(t, mid), 1e-6) << model << ", " << pixels;
        }
      }
      // Past the ends, along the end pairs' lines.
      const double first = PixelRowAt(t, 0).wavelength;
      const double second = PixelRowAt(t, 1).wavelength;
      // One row spacing below row 0 extrapolates to -1 and is not clamped to 0.
      EXPECT_NEAR(-1, PixelPosition(t, first - (second - first)), 1e-9);
      EXPECT_TRUE(std::isnan(PixelPosition(t, std::numeric_limits<double>::quiet_NaN())));
    }
  }
  // A default-constructed table has no pair of rows to interpolate between, and the answer is NaN.
  PixelTable none;
  EXPECT_TRUE(std::isnan(PixelPosition(none, 500)));
}

TEST(Plan, FigureTablesListEveryFieldOnceInOrder) {
  std::set<std::string_view> keys;
  for (const PlanWindowFieldInfo& f : kPlanWindowFields) EXPECT_TRUE(keys.insert(f.key).second) << f.key;
  // The window number is not in the field list, so its column is put first by hand. Fields without
  // a column name are left out of the header but still need a unique key.
  std::string header(kPlanWindowNumberColumn);
  for (const PlanWindowFieldInfo& f : kPlanWindowFields) {
    if (!f.csvColumn.empty()) header += "," + std::string(f.csvColumn);
  }
  // Spelled out in full so that a renamed, added or moved column fails here.
  EXPECT_EQ(
      "window,center_wavelength_nm,alpha_deg,beta_deg,start_wavelength_nm,end_wavelength_nm,start_shift_cm1,"
      "end_shift_cm1,overlap_pixels_previous,overlap_pixels_next,overlap_nm",
      header);
}

}  // namespace
}  // namespace sorvane
