/*
 * Holds the per-pixel table and the coverage summary to the main calculation and to formulas
 * written out by hand, many of them bit for bit. A case starts from a page preset, is changed
 * where needed and goes through CalculateSpectrometer; the input and that result then go together
 * to MakePixelTable or SummarizeCoverage, so the two must belong to each other. An absent
 * optional, a false flag and a NaN count as different outcomes: without rows the row figures are
 * absent, while impossible geometry can leave them present as NaN or infinity. The cases work on
 * their own copies of the input and share no state.
 */
#include "calc/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "calc/setup.h"
#include "presets/presets.h"

namespace sorvane {
namespace {

// Labels a failing case with its inputs. The stream keeps its default six significant digits, so
// 500.0 / 3 would appear as 166.667: enough to recognise a case, not to rebuild its exact doubles.
std::string Describe(const SpectrometerInput& in) {
  std::ostringstream out;
  out << "row " << in.modelRow << ", N " << in.density << ", alpha " << in.alpha << " (unit " << in.alphaUnit
      << "), beta " << in.beta << " (unit " << in.betaUnit << "), m " << in.order << ", centre "
      << in.centerWavelength << ", f " << in.focalLength << ", p " << in.pixelSize << ", n " << in.pixelCount
      << ", s " << in.slitWidth;
  return out.str();
}

// Stricter than == on zeros, since 0.0 and -0.0 differ in their sign bit, and looser on NaN, since
// two NaNs with the same bits match. No rounding difference gets through, not even one in the last
// bit.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The baseline for the edited cases. Changing the first model or detector preset moves the figures
// that are spelled out below for it, such as the f = 0 wavelengths.
SpectrometerInput StartUp() { return *PageInput(0, 0); }

// Edits a fresh copy, so one table entry can't leak into the next. The parameter is a plain
// function pointer, which a lambda converts to only while it captures nothing.
SpectrometerInput With(void (*change)(SpectrometerInput&)) {
  SpectrometerInput in = StartUp();
  change(in);
  return in;
}

// Both ends must match to the bit, so the table has to reach them through the same sequence of
// floating-point operations as the report; an algebraically equal rewrite on one side can fail
// here.
TEST(PixelTable, EndsAreTheReportsWavelengthsOnEveryPreset) {
  for (int model = 0; model < static_cast<int>(SpectrometerPresets.size()); ++model) {
    for (int ccd = 0; ccd < static_cast<int>(CcdPresets.size()); ++ccd) {
      const SpectrometerInput in = *PageInput(model, ccd);
      const SpectrometerResult r = CalculateSpectrometer(in);
      const PixelTable table = MakePixelTable(in, r);
      // Rows equal the pixel count only when that count is even, because an odd one loses a pixel
      // in the halving. A detector preset with an odd count would therefore stop here.
      ASSERT_EQ(static_cast<std::size_t>(in.pixelCount), table.rows) << Describe(in);
      const PixelRow first = PixelRowAt(table, 0);
      const PixelRow last = PixelRowAt(table, table.rows - 1);
      EXPECT_TRUE(SameBits(r.startWavelength, first.wavelength))
          << Describe(in) << ": " << r.startWavelength << " vs " << first.wavelength;
      EXPECT_TRUE(SameBits(r.endWavelength, last.wavelength))
          << Describe(in) << ": " << r.endWavelength << " vs " << last.wavelength;
      // The offsets are not symmetric: 2000 pixels run from 1 - 1000 = -999 to 1000, with offset 0
      // at row 999.
      EXPECT_EQ(1 - in.pixelCount / 2, first.offset) << Describe(in);
      EXPECT_EQ(in.pixelCount / 2, last.offset) << Describe(in);

      const CoverageSummary s = SummarizeCoverage(in, r);
      // Dividing makes the tolerance relative, so 1e-12 means the same for a narrow and a wide
      // bandwidth. Unlike the end wavelengths, the two bandwidths are not required to share their
      // last bits.
      EXPECT_NEAR(*s.centerBandwidth / r.pixelBandwidth, 1.0, 1e-12) << Describe(in);
      EXPECT_TRUE(SameBits(r.startWavelength, *s.startWavelength)) << Describe(in);
      EXPECT_TRUE(SameBits(r.endWavelength, *s.endWavelength)) << Describe(in);
    }
  }
}

// Vorsa-300, Tavric 2000, centre 560 nm, laser 532 nm: every figure again, straight from the
// formulas, without the library's table.
TEST(Coverage, WorkedRamanExample) {
  // Only the centre wavelength is overridden; the remaining inputs come from the second model and
  // first detector, and the constants below must stay equal to those presets.
  PageOverrides typed;
  typed.centerWavelength = 560;
  const SpectrometerInput in = *PageInput(1, 0, typed);
  const SpectrometerResult r = CalculateSpectrometer(in);
  const double laser = 532;

  const double pi = 3.141592653589793;
  // The two angles differ by a fixed 2 * psi = 26 degrees. The sum of their sines is then 2 *
  // sin(theta) * cos(psi), which gives sin(theta) = 1200 * 560 / (2000000 * cos(psi)) = 0.3448, so
  // theta is about 20.17, alpha 7.17 and beta 33.17 degrees.
  const double psi = (13 * pi) / 180;
  const double theta = std::asin(((1.0 * 1200) * 560) / (std::cos(psi) * 2000000));
  const double alpha = theta - psi;
  const double beta = psi + theta;
  // Here k is order times lines per nm, 0.0012. The brackets in this and the following formulas
  // are part of the expectation: regrouping the factors can change the last bit and break the
  // SameBits checks.
  const double p = 15, f = 320, k = (1.0 * 0.000001) * 1200, sinAlpha = std::sin(alpha);
  struct Expected {
    double x, lambda, nu, shift, b, bnu;
  };
  // Takes the signed offset from the centre pixel, not the row index. For j = 1000, x is 15 mm and
  // atan(15 / 320) adds about 2.68 degrees to beta, which leads to 592.16 nm.
  const auto expected = [&](int j) {
    Expected e;
    e.x = (p * j) * 0.001;
    const double angle = std::atan(e.x / f) + beta;
    e.lambda = (std::sin(angle) + sinAlpha) / k;
    e.nu = 10000000 / e.lambda;
    // Shift in inverse centimetres, positive on the long side of the laser: 18796.99 for 532 nm
    // less 16887.31 for 592.16 nm gives about 1909.68.
    e.shift = 10000000 / laser - 10000000 / e.lambda;
    // The slope of the wavelength along the detector times one pixel width, which is where
    // cos(angle) and f * f + x * x come from. At the centre it is about 0.0327 nm; the next line
    // carries it over to wavenumbers with the slope of 10000000 / lambda.
    e.b = (((p * 0.001) * std::cos(angle)) * f) / ((f * f + e.x * e.x) * k);
    e.bnu = (10000000 * e.b) / (e.lambda * e.lambda);
    return e;
  };

  const PixelTable table = MakePixelTable(in, r, laser);
  ASSERT_EQ(2000u, table.rows);
  // Both ends, the centre with its two neighbours, and one offset well inside. Adding 999 turns an
  // offset into a row index, because the first offset is -999.
  for (const int j : {-999, -1, 0, 1, 731, 1000}) {
    const PixelRow row = PixelRowAt(table, static_cast<std::size_t>(j + 999));
    const Expected e = expected(j);
    EXPECT_EQ(j + 999, row.pixel) << "j " << j;
    EXPECT_EQ(j, row.offset) << "j " << j;
    EXPECT_TRUE(SameBits(e.x, row.xMm)) << "j " << j;
    EXPECT_TRUE(SameBits(e.lambda, row.wavelength)) << "j " << j << ": " << e.lambda << " vs " << row.wavelength;
    EXPECT_TRUE(SameBits(e.nu, row.wavenumber)) << "j " << j;
    // Stops the test when the shift is absent, since the next line dereferences it.
    ASSERT_TRUE(row.shift.has_value()) << "j " << j;
    EXPECT_TRUE(SameBits(e.shift, *row.shift)) << "j " << j;
    EXPECT_TRUE(SameBits(e.b, row.bandwidthNm)) << "j " << j;
    EXPECT_TRUE(SameBits(e.bnu, row.bandwidthCm1)) << "j " << j;
  }

  const CoverageSummary s = SummarizeCoverage(in, r, laser);
  const Expected first = expected(-999), centre = expected(0), last = expected(1000);
  EXPECT_EQ(first.lambda, *s.startWavelength);
  EXPECT_EQ(last.lambda, *s.endWavelength);
  EXPECT_EQ(first.nu, *s.startWavenumber);
  EXPECT_EQ(last.nu, *s.endWavenumber);
  EXPECT_EQ(laser, *s.laser);
  EXPECT_EQ(first.shift, *s.startShift);
  EXPECT_EQ(last.shift, *s.endShift);
  EXPECT_EQ(centre.lambda, *s.centerWavelength);
  EXPECT_EQ(centre.b, *s.centerBandwidth);
  EXPECT_EQ(centre.bnu, *s.centerBandwidthCm1);
  // The readable figures: anti-Stokes at the blue end, the Rayleigh line on the detector.
  EXPECT_EQ("526.8728", FormatFixed4(*s.startWavelength));
  // Fixed literals guard against a mistake made in both the library and the formulas above, which
  // the exact comparisons could not reveal.
  EXPECT_EQ("592.1606", FormatFixed4(*s.endWavelength));
  EXPECT_EQ("-182.9223", FormatFixed4(*s.startShift));
  EXPECT_EQ("1909.6822", FormatFixed4(*s.endShift));
  // Compared with the optional itself, so an absent flag fails as well as a false one.
  EXPECT_EQ(true, s.laserInWindow);

  ASSERT_TRUE(s.higherOrder.has_value());
  EXPECT_EQ(2, s.higherOrder->order);
  // Second-order light shows up at half the wavelength, about 263.4 to 296.1 nm. That ends below
  // the window's 526.87 nm, so a longpass edge anywhere between those two figures separates them.
  EXPECT_EQ((first.lambda * 1) / 2, s.higherOrder->from);
  EXPECT_EQ((last.lambda * 1) / 2, s.higherOrder->to);
  EXPECT_TRUE(s.higherOrder->longpassClears);
  EXPECT_EQ(s.higherOrder->to, s.higherOrder->longpassMin);
  EXPECT_EQ(first.lambda, s.higherOrder->longpassMax);
  // One order below the first is order 0, which does not count as an overlap.
  EXPECT_FALSE(s.lowerOrder.has_value());

  EXPECT_EQ(r.fwhmBandwidth, s.slitBandpass);
  EXPECT_EQ(2 * centre.b, s.pixelBandpass);
  EXPECT_EQ(r.fwhmBandwidth, s.resolution);  // 0.1090 nm of slit against 0.0654 nm of two pixels
  EXPECT_EQ(ResolutionLimit::kSlit, s.limitedBy);
  // The centre wavelength over the resolution, about 560 / 0.1090. Using the pixel bandpass by
  // mistake would give a clearly larger number.
  EXPECT_EQ(centre.lambda / r.fwhmBandwidth, s.resolvingPower);
  EXPECT_EQ("5138", FormatFixed0(*s.resolvingPower));
}

// In first order the overlap ends at half the window's upper end, so a filter can work only while
// high / 2 < low. For 446..551 nm that is 275.5 against 446, which leaves room.
TEST(Coverage, LongpassClearsOnlyAWindowNarrowerThanAnOctave) {
  const struct {
    const char* name;
    SpectrometerInput input;
    bool clears;
  } cases[] = {
      {"start-up, 446..551 nm", StartUp(), true},
      {"150 lines/mm, an octave and more", With([](SpectrometerInput& in) { in.density = 150; }), false},
      // The window from the last pixel to the first: the bounds are the lower and higher ends.
      {"mirrored detector", With([](SpectrometerInput& in) { in.pixelSize = -15; }), true},
      {"mirrored, 150 lines/mm", With([](SpectrometerInput& in) { in.pixelSize = -15, in.density = 150; }), false},
  };
  for (const auto& c : cases) {
    const SpectrometerResult r = CalculateSpectrometer(c.input);
    const CoverageSummary s = SummarizeCoverage(c.input, r);
    ASSERT_TRUE(s.higherOrder.has_value()) << c.name;
    const HigherOrderOverlap& up = *s.higherOrder;
    // A negative pixel size makes the start wavelength the larger one, so the ends are sorted
    // before the limits are worked out.
    const double low = std::min(r.startWavelength, r.endWavelength);
    const double high = std::max(r.startWavelength, r.endWavelength);
    EXPECT_EQ(low / 2, up.from) << c.name;
    EXPECT_EQ(high / 2, up.to) << c.name;
    EXPECT_EQ(c.clears, up.longpassClears) << c.name << ": window " << low << ".." << high;
    // Tests the condition again from the reported figures, so the flag cannot agree with the case
    // table while contradicting its own bounds. The comparison is strict: an overlap that just
    // touches the window is not cleared.
    EXPECT_EQ(c.clears, up.to < low) << c.name;
    if (c.clears) {
      EXPECT_EQ(up.to, up.longpassMin) << c.name;
      EXPECT_EQ(low, up.longpassMax) << c.name;
    } else {
      // When no filter fits, both bounds must be absent, not merely crossed over.
      EXPECT_FALSE(up.longpassMin.has_value() || up.longpassMax.has_value()) << c.name;
    }
  }
}

// Neighbouring orders are held in 64 bits because the one above INT_MAX does not fit an int.
// Orders of zero and below report no neighbour on either side.
TEST(Coverage, OverlapByOrder) {
  const struct {
    int order;
    std::optional<std::int64_t> higher, lower;
  } cases[] = {
      {1, 2, std::nullopt}, {2, 3, 1}, {3, 4, 2}, {0, std::nullopt, std::nullopt}, {-1, std::nullopt, std::nullopt},
      {INT_MAX, std::int64_t{INT_MAX} + 1, INT_MAX - 1}, {INT_MIN, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SpectrometerInput in = StartUp();
    in.order = c.order;
    // Order times wavelength stays near 500, and that product is what sets the angles. For order 0
    // the division gives infinity, which does no harm here because that case checks only that
    // figures are absent.
    in.centerWavelength = 500.0 / c.order;  // keeps the grating angles real for orders 2 and 3
    const SpectrometerResult r = CalculateSpectrometer(in);
    const CoverageSummary s = SummarizeCoverage(in, r);
    EXPECT_EQ(c.higher, s.higherOrder ? std::optional(s.higherOrder->order) : std::nullopt) << "m " << c.order;
    EXPECT_EQ(c.lower, s.lowerOrder ? std::optional(s.lowerOrder->order) : std::nullopt) << "m " << c.order;
    // Order m - 1 light seen by order m lies at m / (m - 1) of the wavelength, order m + 1 light at
    // m / (m + 1): for m = 2 twice it and 2/3 of it; m = 2 alone cannot tell "/ (m - 1)" from "* (m - 1)".
    const double m = c.order;
    // The factors use the order as a double, so m + 1 cannot overflow at INT_MAX. For m = 3 they
    // are 3 / 2 below and 3 / 4 above; multiplying before dividing is part of the exact
    // comparison.
    if (s.lowerOrder) {
      EXPECT_EQ((r.startWavelength * m) / (m - 1), s.lowerOrder->from) << "m " << c.order;
      EXPECT_EQ((r.endWavelength * m) / (m - 1), s.lowerOrder->to) << "m " << c.order;
    }
    if (s.higherOrder) {
      EXPECT_EQ((r.startWavelength * m) / (m + 1), s.higherOrder->from) << "m " << c.order;
      EXPECT_EQ((r.endWavelength * m) / (m + 1), s.higherOrder->to) << "m " << c.order;
    }
    if (c.order <= 0) {
      EXPECT_FALSE(s.resolution || s.limitedBy || s.resolvingPower) << "m " << c.order;
    }
  }
}

// The slit bandpass competes with that of two pixels and the wider one sets the resolution. On an
// exact tie the slit is named, and a width of zero, an infinite one or a negative order yields no
// estimate at all.
TEST(Coverage, ResolutionIsTheLargerBandpass) {
  PageOverrides slit30;
  slit30.slitWidth = 30;
  const struct {
    const char* name;
    SpectrometerInput input;
    std::optional<ResolutionLimit> limit;
    bool tie = false;  // the two bandpasses are the same double
  } cases[] = {
      {"50 um slit", StartUp(), ResolutionLimit::kSlit},
      {"10 um slit", With([](SpectrometerInput& in) { in.slitWidth = 10; }), ResolutionLimit::kPixels},
      // Ordinary inputs that tie exactly: two 15 um pixels against a 30 um slit.
      {"third model, first detector, 30 um slit", *PageInput(2, 0, slit30), ResolutionLimit::kSlit, true},
      {"no slit", With([](SpectrometerInput& in) { in.slitWidth = 0; }), std::nullopt},
      {"f = 0", With([](SpectrometerInput& in) { in.focalLength = 0; }), std::nullopt},
      {"m = -1", With([](SpectrometerInput& in) { in.order = -1; }), std::nullopt},
  };
  for (const auto& c : cases) {
    const SpectrometerResult r = CalculateSpectrometer(c.input);
    const CoverageSummary s = SummarizeCoverage(c.input, r);
    EXPECT_EQ(r.fwhmBandwidth, s.slitBandpass) << c.name;
    // Guards the case itself: if a preset or a formula moved the two bandpasses apart by one bit,
    // the expected limit could still hold while the tie rule went untested.
    if (c.tie) {
      EXPECT_EQ(s.slitBandpass, s.pixelBandpass) << c.name << ": no longer a tie, " << Describe(c.input);
    }
    EXPECT_EQ(c.limit, s.limitedBy) << c.name;
    // The branch must leave the loop body here, because the code below dereferences the limit and
    // the pixel bandpass.
    if (!c.limit) {
      EXPECT_FALSE(s.resolution || s.resolvingPower) << c.name;
      continue;
    }
    const double expected = *c.limit == ResolutionLimit::kSlit ? s.slitBandpass : *s.pixelBandpass;
    EXPECT_EQ(expected, s.resolution) << c.name;
    EXPECT_EQ(*s.centerWavelength / expected, s.resolvingPower) << c.name;
  }
  EXPECT_EQ("slit", ResolutionLimitName(ResolutionLimit::kSlit));
  EXPECT_EQ("pixels", ResolutionLimitName(ResolutionLimit::kPixels));
}

// Integer division drops the odd pixel: 2001 / 2 = 1000 gives offsets -999 to 1000, and 3 / 2 = 1
// gives 0 to 1. Counts whose half is zero or negative give no rows.
TEST(PixelTable, RowsFollowTheHalvedPixelCount) {
  const struct {
    int n;
    std::size_t rows;
    int first, last;
  } cases[] = {
      {2000, 2000, -999, 1000}, {2001, 2000, -999, 1000}, {3, 2, 0, 1}, {2, 2, 0, 1},
      {1, 0, 0, 0},             {0, 0, 0, 0},             {-1, 0, 0, 0}, {-5, 0, 0, 0},
      {INT_MIN, 0, 0, 0},       {INT_MAX, 2147483646, -1073741822, 1073741823},
  };
  for (const auto& c : cases) {
    SpectrometerInput in = StartUp();
    in.pixelCount = c.n;
    EXPECT_EQ(c.rows, PixelRowCount(in)) << "n " << c.n;
    const SpectrometerResult r = CalculateSpectrometer(in);
    const PixelTable table = MakePixelTable(in, r);
    ASSERT_EQ(c.rows, table.rows) << "n " << c.n;
    // Needed before the row lookups: rows is unsigned, so 0 - 1 would wrap to the largest index
    // instead of going negative.
    if (c.rows == 0) continue;
    const PixelRow first = PixelRowAt(table, 0);
    // Just the two end rows are requested. Collecting them with PixelRows would mean 2147483646
    // entries in the INT_MAX case.
    const PixelRow last = PixelRowAt(table, c.rows - 1);
    EXPECT_EQ(c.first, first.offset) << "n " << c.n;
    EXPECT_EQ(c.last, last.offset) << "n " << c.n;
    EXPECT_EQ(static_cast<int>(c.rows - 1), last.pixel) << "n " << c.n;
    EXPECT_TRUE(SameBits(r.startWavelength, first.wavelength)) << "n " << c.n;
    EXPECT_TRUE(SameBits(r.endWavelength, last.wavelength)) << "n " << c.n;
  }
}

// A count of 1 belongs here too, as it halves to zero. The || chains ask whether the optionals
// hold a value, so a present 0.0 would fail as well.
TEST(Coverage, NoRowsMeansNoRowFigures) {
  for (int n : {0, 1, -1, -5, INT_MIN}) {
    SpectrometerInput in = StartUp();
    in.pixelCount = n;
    const SpectrometerResult r = CalculateSpectrometer(in);
    const CoverageSummary s = SummarizeCoverage(in, r, 532.0);
    EXPECT_FALSE(s.startWavelength || s.endWavelength || s.startWavenumber || s.endWavenumber) << "n " << n;
    EXPECT_FALSE(s.startShift || s.endShift || s.laserInWindow.has_value()) << "n " << n;
    EXPECT_FALSE(s.centerWavelength || s.centerBandwidth || s.centerBandwidthCm1) << "n " << n;
    EXPECT_FALSE(s.higherOrder || s.lowerOrder) << "n " << n;
    EXPECT_FALSE(s.pixelBandpass || s.resolution || s.limitedBy || s.resolvingPower) << "n " << n;
    // The laser and the slit bandpass do not depend on rows, so they must survive when the row
    // figures are gone.
    EXPECT_EQ(532.0, s.laser) << "n " << n;
    EXPECT_EQ(r.fwhmBandwidth, s.slitBandpass) << "n " << n;
    EXPECT_TRUE(PixelRows(MakePixelTable(in, r, 532.0)).empty()) << "n " << n;
  }
}

TEST(Coverage, WithoutALaserNoShift) {
  const SpectrometerInput in = StartUp();
  const SpectrometerResult r = CalculateSpectrometer(in);
  const CoverageSummary s = SummarizeCoverage(in, r);
  // The flag has three states: absent without a laser, otherwise true or false.
  EXPECT_FALSE(s.laser || s.startShift || s.endShift || s.laserInWindow.has_value());
  EXPECT_FALSE(PixelRowAt(MakePixelTable(in, r), 0).shift.has_value());
  // The line just outside either end of the window, and exactly on its ends.
  const struct {
    double laser;
    bool inWindow;
  } cases[] = {
      {r.startWavelength, true},
      {r.endWavelength, true},
      {std::nextafter(r.startWavelength, 0.0), false},
      {std::nextafter(r.endWavelength, 1e9), false},
      {500, true},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  // Both ends belong to the window, and nextafter moves the laser by a single double to show there
  // is no tolerance. A NaN laser gives false, not absent, because a laser was supplied.
  for (const auto& c : cases) {
    EXPECT_EQ(c.inWindow, SummarizeCoverage(in, r, c.laser).laserInWindow) << "laser " << c.laser;
  }
}

TEST(Coverage, NonFiniteFlowsThrough) {
  // asin beyond 1: every angle and wavelength is NaN, and nothing claims otherwise.
  SpectrometerInput nan = StartUp();
  // The sine would have to be 2400 * 1000 / (2000000 * cos(psi)), at least 1.2 whatever the value
  // of psi.
  nan.density = 2400, nan.centerWavelength = 1000;
  const SpectrometerResult rn = CalculateSpectrometer(nan);
  const CoverageSummary sn = SummarizeCoverage(nan, rn, 532.0);
  // These dereferences rely on the figures being present: the rows exist, only their values are
  // NaN.
  EXPECT_TRUE(std::isnan(*sn.startWavelength) && std::isnan(*sn.endWavelength) && std::isnan(*sn.startShift));
  EXPECT_TRUE(std::isnan(*sn.centerBandwidth) && std::isnan(*sn.centerBandwidthCm1));
  // A NaN window cannot contain the laser, yet the question was asked, so the answer is false and
  // not absent.
  EXPECT_EQ(false, sn.laserInWindow);
  ASSERT_TRUE(sn.higherOrder.has_value());
  EXPECT_TRUE(std::isnan(sn.higherOrder->from) && std::isnan(sn.higherOrder->to));
  EXPECT_FALSE(sn.higherOrder->longpassClears);
  EXPECT_FALSE(sn.resolution || sn.limitedBy || sn.resolvingPower);

  // m = 0: K = 0, so the wavelengths are infinite; there is no overlap and no resolution.
  SpectrometerInput zero = StartUp();
  zero.order = 0;
  const SpectrometerResult rz = CalculateSpectrometer(zero);
  const PixelRow first = PixelRowAt(MakePixelTable(zero, rz), 0);
  EXPECT_EQ(-std::numeric_limits<double>::infinity(), first.wavelength);
  // Dividing by minus infinity gives -0.0, which EXPECT_EQ accepts as equal to 0.0; SameBits would
  // reject it.
  EXPECT_EQ(0.0, first.wavenumber);
  const CoverageSummary sz = SummarizeCoverage(zero, rz);
  EXPECT_FALSE(sz.higherOrder || sz.lowerOrder || sz.resolution);

  // f = 0: finite wavelengths at the ends, infinite bandwidths, no resolution estimate.
  SpectrometerInput flat = StartUp();
  flat.focalLength = 0;
  const SpectrometerResult rf = CalculateSpectrometer(flat);
  const CoverageSummary sf = SummarizeCoverage(flat, rf);
  // With f = 0, x / f is infinite on either side and atan gives -90 or 90 degrees, so the ends are
  // (sin(alpha) -/+ cos(beta)) / K. The halved sum of the two figures, 44.98, is the alpha part
  // and the halved difference, 698.14, the beta part.
  EXPECT_EQ("-653.1600", FormatFixed4(*sf.startWavelength));
  EXPECT_EQ("743.1275", FormatFixed4(*sf.endWavelength));
  EXPECT_TRUE(std::isnan(*sf.centerWavelength));  // x / f is 0 / 0 at the centre
  EXPECT_FALSE(sf.resolution.has_value());
}

// Two ways of reading the same table, rows as structs and values by column, must agree to the bit.
// Ten pixels keep the offsets at -4 to 5.
TEST(PixelTable, ColumnsHoldTheRows) {
  SpectrometerInput in = StartUp();
  in.pixelCount = 10;
  const SpectrometerResult r = CalculateSpectrometer(in);
  const PixelTable table = MakePixelTable(in, r, 532.0);
  const std::vector<PixelRow> rows = PixelRows(table);
  ASSERT_EQ(10u, rows.size());

  std::vector<int> pixel(10), offset(10);
  std::vector<double> x(10), lambda(10), nu(10), shift(10), b(10), bnu(10);
  // The braces bind by position, and six of the columns share one type, so swapping two of them
  // compiles and shows up only in the comparisons below.
  FillPixelColumns(table, {pixel, offset, x, lambda, nu, shift, b, bnu});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].pixel, pixel[i]) << "row " << i;
    EXPECT_EQ(rows[i].offset, offset[i]) << "row " << i;
    EXPECT_TRUE(SameBits(rows[i].xMm, x[i])) << "row " << i;
    EXPECT_TRUE(SameBits(rows[i].wavelength, lambda[i])) << "row " << i;
    EXPECT_TRUE(SameBits(rows[i].wavenumber, nu[i])) << "row " << i;
    EXPECT_TRUE(SameBits(*rows[i].shift, shift[i])) << "row " << i;
    EXPECT_TRUE(SameBits(rows[i].bandwidthNm, b[i])) << "row " << i;
    EXPECT_TRUE(SameBits(rows[i].bandwidthCm1, bnu[i])) << "row " << i;
  }

  // From row 7 on, into columns of different lengths: each gets what fits, the rest is untouched.
  std::vector<double> three(3, -1), five(5, -1), untouched(4, -1);
  // Columns that are not assigned stay empty and receive nothing. The -1 already in the vectors
  // marks the cells that must not be written.
  PixelColumns part;
  part.wavelength = three;
  part.wavenumber = five;
  part.shift = untouched;
  FillPixelColumns(MakePixelTable(in, r), part, 7);  // no laser: shift is not written
  // Rows 7, 8 and 9 remain, so the column of three is filled and the column of five keeps its last
  // two cells. The source table has no laser, which must not alter the wavelengths.
  EXPECT_EQ(rows[7].wavelength, three[0]);
  EXPECT_EQ(rows[9].wavelength, three[2]);
  EXPECT_EQ(rows[9].wavenumber, five[2]);
  EXPECT_EQ(-1, five[3]);
  EXPECT_EQ(std::vector<double>(4, -1), untouched);
  FillPixelColumns(table, part, 10);  // past the end: nothing
  // Any count added to this start index would wrap round to a small number and look in range, so
  // it probes how the limit is tested.
  FillPixelColumns(table, part, SIZE_MAX);
  EXPECT_EQ(rows[7].wavelength, three[0]);
}

}  // namespace
}  // namespace sorvane
