// The calibration core against synthetic lamps made through the extended pixel model with known
// parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calc/air_vacuum.h"
#include "calc/calibration.h"
#include "calc/coverage.h"
#include "calc/lamps.h"
#include "calc/peaks.h"
#include "calc/pixel_model.h"
#include "calc/setup.h"

namespace sorvane {
namespace {

// One degree in radians: multiply to turn degrees into radians, divide to go back.
constexpr double kDeg = 3.14159265358979323846 / 180;

// One setup with its three stages kept together, because the nominal model is only meaningful
// beside the input and result it was derived from.
struct Instrument {
  SpectrometerInput input;
  SpectrometerResult result;
  PixelModel nominal;
};

// Overrides just the centre wavelength of the page's input. The result of PageInput is
// dereferenced unchecked, so model and ccd must be a valid pair.
Instrument Make(int model, int ccd, double centre) {
  PageOverrides o;
  o.centerWavelength = centre;
  Instrument s;
  s.input = *PageInput(model, ccd, o);
  s.result = CalculateSpectrometer(s.input);
  s.nominal = NominalPixelModel(s.input, s.result);
  return s;
}

// The nominal model with the grating turned by dTheta (rad), f scaled, the detector tilted and shifted.
PixelModel Perturbed(const PixelModel& m, double dTheta, double fScale, double tilt, double shift) {
  PixelModel t = m;
  // A turn of the grating changes both angles by the same amount, so their difference stays as it
  // was. Tilt and shift below are set outright, not added to what the nominal model holds.
  t.alpha += dTheta;
  t.beta += dTheta;
  t.focalLength *= fScale;
  t.tilt = tilt;
  t.shift = shift;
  return t;
}

// Makes line pairs as a lamp would give them. Noise moves only the recorded pixel; the wavelength
// is taken at the exact pixel, so sigma is the measuring error in pixels. The fixed seed makes a
// run repeatable.
std::vector<LinePair> Lines(const PixelModel& truth, std::vector<double> pixels, double sigma = 0, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0, sigma);
  std::vector<LinePair> out;
  for (double p : pixels) {
    const double measured = sigma > 0 ? p + noise(rng) : p;
    out.push_back({measured, ModelWavelength(truth, OffsetOfPixel(truth, p))});
  }
  return out;
}

// Gives n evenly spaced values with both ends included: Spread(20, 1980, 15) steps by 140. n must
// be at least 2, since the step divides by n - 1.
std::vector<double> Spread(double from, double to, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + (to - from) * i / (n - 1));
  return v;
}

// Compares with ASSERT_EQ, not a tolerance: with nothing perturbed, the model has to give the very
// doubles of the pixel table. Rewriting a formula in one of them, even into an algebraically equal
// form, can break this. Each of the ten setups is sampled at every seventh row.
TEST(PixelModel, NominalIsThePixelTableBitForBit) {
  for (int model = 0; model < 5; ++model) {
    for (int ccd = 0; ccd < 2; ++ccd) {
      const Instrument s = Make(model, ccd, 532);
      const PixelTable t = MakePixelTable(s.input, s.result);
      for (std::size_t i = 0; i < t.rows; i += 7) {
        const PixelRow row = PixelRowAt(t, i);
        const double j = static_cast<double>(row.offset);
        ASSERT_EQ(ModelWavelength(s.nominal, j), row.wavelength) << "model " << model << " ccd " << ccd << " row " << i;
        ASSERT_EQ(ModelDispersion(s.nominal, j), row.bandwidthNm) << "model " << model << " ccd " << ccd << " row " << i;
      }
    }
  }
}

// Goes from offset to wavelength and back for shifts of both signs and tilts from -20 to 29
// degrees; the first case is the untouched nominal model.
TEST(PixelModel, InverseOfForwardOverTheDetector) {
  struct Case {
    int model;
    double shift, tiltDeg;
  } cases[] = {{0, 0, 0}, {1, 12.25, 3}, {2, -40.5, -20}, {3, 7, 29}, {4, 0.3, 1}};
  for (const Case& c : cases) {
    PixelModel m = Make(c.model, 0, 600).nominal;
    m.shift = c.shift;
    m.tilt = c.tiltDeg * kDeg;
    // The step of 0.37 lands between whole pixels too, so an inverse that rounds to a pixel would
    // fail.
    for (double j = FirstOffset(m); j <= LastOffset(m); j += 0.37) {
      const ModelPixel p = ModelOffset(m, ModelWavelength(m, j));
      ASSERT_EQ(p.reach, Reach::kOnDetector) << "model " << c.model << " j " << j;
      ASSERT_NEAR(p.offset, j, 1e-9) << "model " << c.model << " shift " << c.shift << " tilt " << c.tiltDeg;
    }
  }
}

// The reach tells two failures apart. At 400 nm light still meets the detector's line, so the
// offset is finite though out of range; at 5000 nm no diffraction angle exists and the offset is
// NaN. Callers must check reach before using the offset.
TEST(PixelModel, InverseSaysWhereAWavelengthDoesNotLand) {
  const PixelModel m = Make(1, 0, 500).nominal;
  EXPECT_EQ(ModelOffset(m, 500).reach, Reach::kOnDetector);
  EXPECT_EQ(ModelOffset(m, 400).reach, Reach::kOffDetector);  // on the detector's line, beyond its end
  EXPECT_TRUE(std::isfinite(ModelOffset(m, 400).offset));
  EXPECT_EQ(ModelOffset(m, 5000).reach, Reach::kNotDiffracted);  // K λ − sin α > 1
  EXPECT_TRUE(std::isnan(ModelOffset(m, 5000).offset));
  // A NaN wavelength is reported the same way as one that is not diffracted, so it cannot pass for
  // a position.
  EXPECT_EQ(ModelOffset(m, std::nan("")).reach, Reach::kNotDiffracted);
}

// Each case perturbs just the parameters it frees, and all four are then checked, so the test also
// shows that a parameter left out of the free list keeps its nominal value. The case with tilt
// gets a looser tolerance, 1e-7 instead of 1e-9.
TEST(ModelFit, RecoversPerturbedParametersWithoutNoise) {
  struct Case {
    std::vector<FitParameter> free;
    double dTheta, fScale, tiltDeg, shift;
    double tolerance;  // relative, on each parameter's change from nominal
  } cases[] = {
      {{FitParameter::kTurn}, 0.002, 1, 0, 0, 1e-9},
      {{FitParameter::kTurn, FitParameter::kFocal}, -0.001, 1.03, 0, 0, 1e-9},
      {{FitParameter::kTurn, FitParameter::kFocal, FitParameter::kTilt}, 0.0015, 0.97, 8, 0, 1e-7},
      {{FitParameter::kFocal, FitParameter::kShift}, 0, 1.05, 0, 12.5, 1e-9},
  };
  const Instrument s = Make(0, 0, 600);  // Vorsa-200: short focal length, a wide window
  for (const Case& c : cases) {
    const PixelModel truth = Perturbed(s.nominal, c.dTheta, c.fScale, c.tiltDeg * kDeg, c.shift);
    const std::vector<LinePair> lines = Lines(truth, Spread(20, 1980, 15));
    const Fitted<ModelFit> f = FitModel(s.nominal, lines, c.free);
    ASSERT_TRUE(f.fit) << f.refusal;
    const PixelModel& m = f.fit->model;
    const std::string label = "free " + std::to_string(c.free.size()) + " first " + std::string(NameOf(c.free[0]));
    // The floors (1e-6 rad here, 1e-3 rad for tilt, 1 px for shift) keep the tolerance above zero
    // when the true change is zero.
    EXPECT_NEAR(m.alpha - s.nominal.alpha, c.dTheta, c.tolerance * std::max(1e-6, std::fabs(c.dTheta))) << label;
    EXPECT_NEAR(m.focalLength, truth.focalLength, c.tolerance * truth.focalLength) << label;
    EXPECT_NEAR(m.tilt, truth.tilt, c.tolerance * std::max(1e-3, std::fabs(truth.tilt))) << label;
    EXPECT_NEAR(m.shift, truth.shift, c.tolerance * std::max(1.0, std::fabs(truth.shift))) << label;
    EXPECT_LT(f.fit->figures.rmsPx, 1e-6) << label;
  }
}

// Checks that the reported errors are realistic: 20 seeds with two parameters each give 40
// deviations in units of their own error, and at least 38 must be below 3.
TEST(ModelFit, NoiseFallsWithinTheReportedErrors) {
  const Instrument s = Make(1, 0, 600);
  const PixelModel truth = Perturbed(s.nominal, 0.001, 1.02, 0, 0);
  const double sigma = 0.05;
  int within = 0, trials = 0;
  double looPx = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const std::vector<LinePair> lines = Lines(truth, Spread(30, 1970, 20), sigma, seed);
    const std::vector<FitParameter> free{FitParameter::kTurn, FitParameter::kFocal};
    const Fitted<ModelFit> f = FitModel(s.nominal, lines, free);
    ASSERT_TRUE(f.fit) << f.refusal;
    // The fit reports the turn in degrees while Perturbed takes radians: 0.001 rad is about 0.0573
    // degrees.
    const double turnDeg = 0.001 / kDeg;
    const ModelFit& fit = *f.fit;
    // Values and errors follow the order of the free list, so index 0 is the turn and index 1 the
    // focal length. The latter is the full length, not its change.
    for (double z : {(fit.values[0] - turnDeg) / fit.errors[0], (fit.values[1] - truth.focalLength) / fit.errors[1]}) {
      ++trials;
      if (std::fabs(z) < 3) ++within;
    }
    looPx += fit.figures.looRmsPx;
  }
  EXPECT_GE(within, trials - 2) << within << " of " << trials << " within 3 standard errors";
  // Averaged over the seeds, looRmsPx must lie between 0.035 and 0.065 px, close to the 0.05 px of
  // noise put in.
  EXPECT_NEAR(looPx / 20, sigma, 0.3 * sigma);
}

// Over a narrow window, turning the grating and shifting the detector move the lines in nearly the
// same way. The fit must still return a result, but with a warning that such parameters cannot be
// separated.
TEST(ModelFit, AllFourOnANarrowWindowWarnsOfCorrelationAndBounds) {
  const Instrument s = Make(3, 1, 600);  // Vorsa-750 with the 1024-pixel detector: a narrow window
  const PixelModel truth = Perturbed(s.nominal, 0.0005, 1.01, 2 * kDeg, 3);
  const std::vector<LinePair> lines = Lines(truth, Spread(10, 1014, 9), 0.05, 7);
  const std::vector<FitParameter> all{FitParameter::kTurn, FitParameter::kFocal, FitParameter::kTilt,
                                      FitParameter::kShift};
  const Fitted<ModelFit> f = FitModel(s.nominal, lines, all);
  ASSERT_TRUE(f.fit) << f.refusal;
  bool correlated = false;
  // Looks through all the warnings, since their order does not matter here; the quoted phrase is
  // part of what the test fixes.
  for (const std::string& w : f.fit->figures.warnings) correlated |= w.find("cannot tell them apart") != std::string::npos;
  EXPECT_TRUE(correlated) << "no correlation warning";
  EXPECT_GT(std::fabs(f.fit->correlation[0][3]), 0.999);  // turn and shift

  // A focal length beyond the bound: the fit stops on it and says so.
  const PixelModel far = Perturbed(s.nominal, 0, 1.4, 0, 0);
  // The true factor of 1.4 lies outside the allowed range, so the focal length stops at 1.25 times
  // nominal. The lines carry no noise, and onBound[1] refers to the second entry of this list.
  const std::vector<FitParameter> two{FitParameter::kTurn, FitParameter::kFocal};
  const Fitted<ModelFit> g = FitModel(s.nominal, Lines(far, Spread(10, 1014, 9)), two);
  ASSERT_TRUE(g.fit) << g.refusal;
  EXPECT_TRUE(g.fit->onBound[1]);
  EXPECT_NEAR(g.fit->model.focalLength, 1.25 * s.nominal.focalLength, 1e-3);
  ASSERT_FALSE(g.fit->figures.warnings.empty());
  EXPECT_NE(g.fit->figures.warnings[0].find("focal ended on its bound"), std::string::npos) << g.fit->figures.warnings[0];
}

// Shows why the physical model is preferred beyond the lines: both fits get the same eight
// noise-free lines between pixels 700 and 1300, then are judged at pixels outside that span.
TEST(ModelFit, BeatsTheCubicOutsideTheOutermostLines) {
  const Instrument s = Make(0, 0, 600);
  const PixelModel truth = Perturbed(s.nominal, 0.002, 1.04, 0, 0);
  const std::vector<LinePair> lines = Lines(truth, Spread(700, 1300, 8));  // the middle of the detector only
  const std::vector<FitParameter> free{FitParameter::kTurn, FitParameter::kFocal};
  const Fitted<ModelFit> model = FitModel(s.nominal, lines, free);
  const Fitted<PolyFit> cubic = FitPolynomial(s.nominal.halfCount, lines, 3);
  ASSERT_TRUE(model.fit && cubic.fit);
  double modelWorst = 0, cubicWorst = 0;
  for (double p : {1.0, 100.0, 300.0, 1700.0, 1900.0, 2000.0}) {
    const double j = OffsetOfPixel(truth, p);
    const double want = ModelWavelength(truth, j);
    modelWorst = std::max(modelWorst, std::fabs(ModelWavelength(model.fit->model, j) - want));
    cubicWorst = std::max(cubicWorst, std::fabs(PolyWavelength(*cubic.fit, j) - want));
  }
  // The cubic's worst error must be more than 100 times that of the model.
  EXPECT_LT(modelWorst * 100, cubicWorst) << "model " << modelWorst << " nm, cubic " << cubicWorst << " nm";
}

TEST(PolyFit, ChebyshevRecoversAPolynomialAndInvertsIt) {
  const int h = 1000;
  PolyFit truth;
  truth.degree = 3;
  truth.halfCount = h;
  truth.coefficients = {600, 50, -0.4, 0.02};
  std::vector<LinePair> lines;
  // Subtracting h turns a pixel into an offset: pixel 5 becomes -995 and pixel 1995 becomes 995.
  for (double p : Spread(5, 1995, 12)) lines.push_back({p, PolyWavelength(truth, p - h)});
  const Fitted<PolyFit> f = FitPolynomial(h, lines, 3);
  ASSERT_TRUE(f.fit) << f.refusal;
  for (int k = 0; k <= 3; ++k) EXPECT_NEAR(f.fit->coefficients[k], truth.coefficients[k], 1e-9) << "c" << k;
  for (double j : {-999.0, -3.25, 0.0, 640.5, 1000.0}) {
    // Sends the fitted polynomial's own wavelength back through PolyOffset, so this tests the
    // inverse apart from the quality of the fit. Offsets -999 and 1000 lie slightly outside the
    // fitted lines.
    EXPECT_NEAR(PolyOffset(*f.fit, PolyWavelength(*f.fit, j)), j, 1e-6) << j;
  }
  EXPECT_LT(f.fit->figures.looRmsNm, 1e-9);

  // Measured neon lines: Newton's last steps stall at rounding, which must still count as found.
  const std::vector<LinePair> neon{{165.63, 633.44278}, {401.5, 638.29917},   {495.32, 640.2248},
                                   {1006.39, 650.65281}, {1463.92, 659.89529}, {1860.31, 667.82762}};
  const Fitted<PolyFit> g = FitPolynomial(h, neon, 3);
  ASSERT_TRUE(g.fit) << g.refusal;
  // A residual left at NaN would fail here too, because a comparison with NaN is false.
  for (const LineResidual& r : g.fit->figures.lines) EXPECT_LT(std::fabs(r.px), 0.01) << r.pixel;
}

TEST(Identification, SurvivesExtraAndMissingPeaks) {
  const Instrument s = Make(0, 0, 650);
  const PixelModel truth = Perturbed(s.nominal, 0.0015, 1.02, 0, 0);  // ≈ 30 px shift, 2 % stretch
  const Lamp neon = *LampNamed("neon");
  std::vector<double> peaks;
  // Filled in step with neon.lines so that one index serves both. The NaN makes the later
  // comparison fail if a line off the detector is ever matched.
  std::vector<double> truePixel;  // per neon line, NaN off the detector
  int skipped = 0;
  for (std::size_t i = 0; i < neon.lines.size(); ++i) {
    const ModelPixel p = ModelOffset(truth, neon.lines[i].wavelength);
    truePixel.push_back(p.reach == Reach::kOnDetector ? PixelOfOffset(truth, p.offset) : std::nan(""));
    if (p.reach != Reach::kOnDetector) continue;
    if (i % 5 == 2) {  // a fifth of the lines missing
      ++skipped;
      continue;
    }
    peaks.push_back(truePixel.back());
  }
  // Makes sure enough real peaks are left for the test to mean something, before the six false
  // ones are added.
  ASSERT_GE(peaks.size(), 8u);
  // Appended after the real peaks, so the list is not in pixel order and identification must not
  // depend on it.
  for (double ghost : {37.7, 412.2, 905.9, 1333.3, 1718.1, 1990.4}) peaks.push_back(ghost);  // extra peaks
  CalibrationRequest rq;
  rq.nominal = s.nominal;
  rq.lamp = "neon";
  rq.peaks = peaks;
  const Fitted<Calibration> c = Calibrate(rq);
  ASSERT_TRUE(c.fit) << c.refusal;
  int matched = 0;
  for (const LineMatch& m : c.fit->identification->lines) {
    // Finds the line by exact equality, so identification has to return wavelengths bit for bit as
    // the lamp table holds them.
    std::size_t i = 0;
    while (neon.lines[i].wavelength != m.wavelength) ++i;
    if (m.peak) {
      ++matched;
      EXPECT_NEAR(m.pixel, truePixel[i], 1e-9) << "line " << m.wavelength << " matched to the wrong peak";
    }
  }
  // Every real peak must be matched and exactly the six false ones left over; neither count alone
  // would show both.
  EXPECT_EQ(matched, static_cast<int>(peaks.size()) - 6);
  EXPECT_EQ(c.fit->identification->unmatchedPeaks.size(), 6u);
  EXPECT_LT(c.fit->Figures().rmsPx, 1e-6);
}

// One peak at 300.6 stands for lines at 300 and 301.5. With equal intensities neither line may
// claim it, and both are marked as blended. At 5000 to 100, a ratio of 50, the first takes the
// peak and only the second is marked.
TEST(Identification, LinesThatBlendAreLeftUnmatchedUnlessOneDominates) {
  const PixelModel m = Make(1, 0, 600).nominal;
  // Five lines across the detector; the second is 1.5 px from the first.
  std::vector<double> pixels{300, 301.5, 800, 1300, 1700};
  for (double intensityA : {100.0, 5000.0}) {
    std::vector<LampLine> lines;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Wavelengths are computed from the wanted pixels through the same model, so the lines fall
      // exactly where the list above puts them.
      lines.push_back({ModelWavelength(m, OffsetOfPixel(m, pixels[i])), i == 0 ? intensityA : 100.0});
    }
    const std::vector<double> peaks{300.6, 800, 1300, 1700};  // one peak for the blended pair
    const std::vector<FitParameter> free{FitParameter::kTurn, FitParameter::kFocal};
    const Identification id = IdentifyLines(m, lines, peaks, free);
    ASSERT_EQ(id.lines.size(), 5u);
    // The ratio from which a line counts as dominant is 10; the two intensities tried, ratios 1
    // and 50, lie well to either side.
    const bool dominant = intensityA >= 10 * 100.0;
    EXPECT_EQ(id.lines[0].peak.has_value(), dominant) << intensityA;
    EXPECT_EQ(id.lines[0].blendedWith.has_value(), !dominant) << intensityA;
    EXPECT_FALSE(id.lines[1].peak) << intensityA;
    ASSERT_TRUE(id.lines[1].blendedWith) << intensityA;
    EXPECT_EQ(*id.lines[1].blendedWith, lines[0].wavelength);
    for (std::size_t i = 2; i < 5; ++i) EXPECT_TRUE(id.lines[i].peak) << "line " << i << ", " << intensityA;
  }
}

// Five Gaussians of height 2000 on a background of 100 with unit noise. The noise estimate must
// stay near 1 despite the peaks.
TEST(Peaks, GaussiansLocatedToAFractionOfAPixel) {
  const std::vector<double> centres{150.3, 480.77, 1024.5, 1500.05, 1900.91};
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 1);
  std::vector<double> y(2048);
  const double sigma = 1.7;
  for (std::size_t i = 0; i < y.size(); ++i) {
    y[i] = 100 + noise(rng);
    for (double c : centres) {
      const double d = (static_cast<double>(i) - c) / sigma;
      y[i] += 2000 * std::exp(-0.5 * d * d);
    }
  }
  const PeakSearch s = FindPeaks(y);
  EXPECT_NEAR(s.noise, 1, 0.1);
  ASSERT_EQ(s.peaks.size(), centres.size());
  for (std::size_t k = 0; k < centres.size(); ++k) {
    // Samples count from 0 and pixels from 1, so the centre at sample 150.3 is reported as pixel
    // 151.3.
    EXPECT_NEAR(s.peaks[k].pixel - 1, centres[k], 0.02) << "peak at sample " << centres[k];
    // Height is measured from the background: a top near 2100 counts as 2000.
    EXPECT_NEAR(s.peaks[k].height, 2000, 10) << centres[k];
    // Width is the full width at half maximum, 2.3548 sigma for a Gaussian, here about 4.0 px.
    EXPECT_NEAR(s.peaks[k].width, 2.3548 * sigma, 0.2) << centres[k];
  }
  // A constant signal has no scatter at all; it must give no peaks rather than one at every
  // sample.
  const std::vector<double> flat(100, 3.0);
  EXPECT_TRUE(FindPeaks(flat).peaks.empty());
}

TEST(AirVacuum, StandardAirAndRoundTrip) {
  // Mercury's 435.8335 nm and 404.6565 nm (air) are 435.9560 and 404.7708 nm in vacuum.
  EXPECT_NEAR(VacuumToAir(435.95600), 435.8335, 2e-4);
  EXPECT_NEAR(VacuumToAir(404.77081), 404.6565, 2e-4);
  // The tolerance is relative, 5e-10 nm at 500 nm, so the two conversions have to be true inverses
  // of each other.
  for (double w : {200.0, 253.652, 500.0, 1100.0}) EXPECT_NEAR(VacuumToAir(AirToVacuum(w)), w, 1e-12 * w) << w;
}

// Each request breaks one rule and must come back without a fit and with the exact message, so
// rewording a refusal means changing it here as well. Lines are numbered from 1 in these texts.
TEST(Calibrate, Refusals) {
  const PixelModel m = Make(1, 0, 600).nominal;
  struct Case {
    const char* name;
    CalibrationRequest request;
    std::string message;
  };
  std::vector<Case> cases;
  const auto pairs = [&](std::vector<LinePair> p) {
    CalibrationRequest r;
    r.nominal = m;
    r.pairs = std::move(p);
    return r;
  };
  cases.push_back({"too few", pairs({{100, 590}, {900, 600}, {1500, 610}}), ""});
  // Three free parameters need four lines, one more than is fitted, so the three pairs given fall
  // short by one.
  cases.back().request.free = {FitParameter::kTurn, FitParameter::kFocal, FitParameter::kTilt};
  cases.back().message = "fitting turn, focal, tilt needs at least 4 lines (one more than it fits); 3 were given";
  cases.push_back({"one pixel", pairs({{100, 590}, {100, 600}, {1500, 610}}),
                   "lines 1 and 2 are both at pixel 100: one pixel has one wavelength"});
  cases.push_back({"not finite", pairs({{100, 590}, {900, std::nan("")}, {1500, 610}}),
                   "line 2: the wavelength nan is not finite"});
  // The base for the lamp cases: the later requests copy it and change only what their own refusal
  // needs.
  CalibrationRequest lamp;
  lamp.nominal = m;
  lamp.lamp = "helium";
  lamp.peaks = {1, 2, 3};
  cases.push_back({"unknown lamp", lamp,
                   "unknown lamp \"helium\"; the lamps are neon, argon, mercury-argon, krypton or xenon"});
  cases.push_back({"one wavelength twice", pairs({{100, 590}, {900, 590}, {1500, 610}}),
                   "lines 1 and 2 both have the wavelength 590 nm at different pixels"});
  CalibrationRequest many = lamp;
  many.lamp = "neon";
  many.peaks.assign(5001, 0);
  // Spaces the peaks 0.3 px apart from 0 to 1500, so they are finite and distinct and only their
  // number, one above the limit, is wrong.
  for (std::size_t i = 0; i < many.peaks.size(); ++i) many.peaks[i] = 0.3 * static_cast<double>(i);
  cases.push_back({"too many peaks", many,
                   "5001 peaks are too many to identify lines in (at most 5000): raise the peak threshold"});
  CalibrationRequest none = lamp;
  none.lamp = "neon";
  none.peaks.clear();
  cases.push_back({"no peaks", none, "no peaks were given to identify the neon lines in"});
  CalibrationRequest elsewhere = lamp;
  elsewhere.lamp = "xenon";
  elsewhere.nominal = Make(1, 0, 300).nominal;
  cases.push_back({"no line on the detector", elsewhere, "no xenon line falls on the detector at this setting"});
  // A cubic has four coefficients, so four pairs would pass through it exactly and leave nothing
  // to judge the fit by; five are required.
  CalibrationRequest poly = pairs({{100, 590}, {900, 600}, {1500, 610}, {1800, 615}});
  poly.fit = FitKind::kPoly;
  poly.degree = 3;
  cases.push_back({"poly too few", poly,
                   "a polynomial of degree 3 needs at least 5 lines (one more than it fits); 4 were given"});
  for (const Case& c : cases) {
    const Fitted<Calibration> f = Calibrate(c.request);
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one it was.
    EXPECT_FALSE(f.fit) << c.name;
    EXPECT_EQ(f.refusal, c.message) << c.name;
  }
}

// The free list is left at its default. Two lines leave room for one parameter under the rule of
// one line more than is fitted, so Calibrate must choose the turn alone.
TEST(Calibrate, TwoLinesFitTheTurnAlone) {
  const PixelModel m = Make(1, 0, 600).nominal;
  CalibrationRequest r;
  r.nominal = m;
  r.pairs = Lines(Perturbed(m, 0.001, 1, 0, 0), {300, 1700});
  const Fitted<Calibration> c = Calibrate(r);
  ASSERT_TRUE(c.fit) << c.refusal;
  ASSERT_EQ(c.fit->model->free.size(), 1u);
  EXPECT_NEAR(c.fit->model->values[0], 0.001 / kDeg, 1e-9);
}

}  // namespace
}  // namespace sorvane
