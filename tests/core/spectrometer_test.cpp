/*
 * Exercises the calculation from a filled SpectrometerInput to the finished report text.
 * DeriveGratingAngles supplies two angles in radians, derived on preset rows and typed on the
 * custom row; CalculateSpectrometer turns them into dispersion, bandwidths and end wavelengths,
 * and FormatSpectrometerReport writes these out. Most cases start from the same start-up state and
 * change a few fields, so a differing number points to the changed field. Zero, negative and
 * extreme inputs are expected to come out as inf, nan or reversed ranges, not as errors.
 */
#include "calc/spectrometer.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "calc/numtext.h"

namespace sorvane {
namespace {

// The start-up state: model 0, detector 0.
SpectrometerInput StartUp() {
  SpectrometerInput in;
  in.modelRow = 0;
  in.density = 1200;
  // Row 0 derives its own angles and ignores these two; they count once a test switches to row 4.
  // The units keep their defaults, which are read as degrees.
  in.alpha = 3.1;
  in.beta = 33.1;
  in.order = 1;
  in.centerWavelength = 500;
  in.focalLength = 200;
  in.pixelSize = 15;
  in.pixelCount = 2000;
  in.slitWidth = 50;
  return in;
}

// Formatting also makes nan comparable, since equal text matches where two NaN values would not.
std::array<std::string, 6> Shown(const SpectrometerResult& r) {
  return {FormatFixed4(r.linearDispersion), FormatFixed4(r.pixelBandwidth), FormatFixed4(r.fwhmBandwidth),
          FormatFixed4(r.startWavelength),  FormatFixed4(r.endWavelength),  FormatFixed4(r.spectralRange)};
}

std::string Degrees(double radians) { return FormatFixed4(RadToDeg(radians)); }

struct ReportCase {
  const char* name;
  SpectrometerInput input;
  std::array<std::string, 6> numbers;  // an empty entry is not checked
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Each call
// changes a fresh start-up state, which keeps the cases independent.
SpectrometerInput With(void (*change)(SpectrometerInput&)) {
  SpectrometerInput in = StartUp();
  change(in);
  return in;
}

TEST(CalculateSpectrometer, ReportNumbers) {
  // Start-up dispersion can be traced as 1e6 / (1200 × 200) × cos 33.0944° = 3.4907; times 0.015
  // this gives 0.0524, and times 0.05 it gives 0.1745. For "asin beyond 1" the sine would be 2.4 /
  // (2 × cos 15°), about 1.24, hence nan throughout. With n = 0 the first pixel has offset 1 and
  // the last 0, so the range is negative. With f = 0 the dispersion is infinite, but the end
  // pixels turn by a finite 90°, so their wavelengths stay finite.
  const ReportCase cases[] = {
      {"start-up", StartUp(), {"3.4907", "0.0524", "0.1745", "446.5660", "550.9398", "104.3738"}},
      {"row 1", With([](SpectrometerInput& in) { in.modelRow = 1, in.focalLength = 320; }),
       {"2.2338", "0.0335", "0.1117", "466.0944", "533.0003", "66.9059"}},
      {"row 4", With([](SpectrometerInput& in) { in.modelRow = 4, in.focalLength = 1000; }),
       {"0.6981", "0.0105", "0.0349", "489.6397", "510.5698", "20.9300"}},
      // A coarse grating: tens of nm/mm, so every constant of the dispersion shows in the digits.
      {"N = 150", With([](SpectrometerInput& in) { in.density = 150; }),
       {"31.8383", "0.4776", "1.5919", "18.7183", "970.7082", "951.9899"}},
      {"m = 0", With([](SpectrometerInput& in) { in.order = 0; }), {"inf", "inf", "inf", "-inf", "inf", "inf"}},
      {"N = 0", With([](SpectrometerInput& in) { in.density = 0; }), {"inf", "inf", "inf", "-inf", "inf", "inf"}},
      {"asin beyond 1", With([](SpectrometerInput& in) { in.density = 2400, in.centerWavelength = 1000; }),
       {"nan", "nan", "nan", "nan", "nan", "nan"}},
      {"m = -1", With([](SpectrometerInput& in) { in.order = -1; }),
       {"-4.1606", "-0.0624", "-0.2080", "562.0465", "437.6399", "-124.4065"}},
      {"n = 0", With([](SpectrometerInput& in) { in.pixelCount = 0; }),
       {"3.4907", "0.0524", "0.1745", "500.0524", "500.0000", "-0.0524"}},
      {"n = 1", With([](SpectrometerInput& in) { in.pixelCount = 1; }),
       {"3.4907", "0.0524", "0.1745", "500.0524", "500.0000", "-0.0524"}},
      {"f = 0", With([](SpectrometerInput& in) { in.focalLength = 0; }),
       {"inf", "inf", "inf", "-653.1600", "743.1275", ""}},
  };
  for (const auto& c : cases) {
    const auto shown = Shown(CalculateSpectrometer(c.input));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (!c.numbers[i].empty()) {
        EXPECT_EQ(c.numbers[i], shown[i]) << c.name << ", number " << i + 1;
      }
    }
  }
}

TEST(CalculateSpectrometer, HalvesThePixelCountAsAnInteger) {
  // 2001 pixels behave as 2000: offsets -999..1000.
  SpectrometerInput odd = StartUp();
  // 2001 / 2 is 1000 in integers, the same half as for 2000; the first offset is 1 - 1000 and the
  // last 1000.
  odd.pixelCount = 2001;
  EXPECT_EQ(Shown(CalculateSpectrometer(StartUp())), Shown(CalculateSpectrometer(odd)));
  // -5 halves to -2 (toward zero): the "first" pixel sits at +3, the "last" at -2.
  SpectrometerInput negative = StartUp();
  negative.pixelCount = -5;
  const auto r = CalculateSpectrometer(negative);
  // At about 0.0524 nm a pixel, +3 lands near 500.16 and -2 near 499.90, so start and end change
  // places.
  EXPECT_GT(r.startWavelength, 500);
  EXPECT_LT(r.endWavelength, 500);
  // The extreme counts stay defined arithmetic.
  for (int n : {INT_MIN, INT_MAX}) {
    SpectrometerInput big = StartUp();
    // Halving comes before the sign change: INT_MIN / 2 is -1073741824, and 1 plus its magnitude
    // still fits an int. The huge offsets only push the angle towards 90°, so the sines stay
    // bounded.
    big.pixelCount = n;
    const auto b = CalculateSpectrometer(big);
    EXPECT_TRUE(std::isfinite(b.startWavelength) && std::isfinite(b.endWavelength)) << "n " << n;
  }
}

TEST(DeriveGratingAngles, PresetRowsUseTheHalfDeviationAngle) {
  const struct {
    int row;
    const char* alpha;
    const char* beta;
  } cases[] = {
      {0, "3.0944", "33.0944"},
      {1, "4.9322", "30.9322"},
      {2, "6.3926", "29.2526"},  // ψ is 11.43, not half the 22 degrees between the stored angles
  };
  // Row 0: 0.6 / (2 × cos 15°) = 0.3106, whose arcsine is 18.0944°; subtracting 15 gives alpha and
  // adding 15 gives beta. Row 2 does the same around 17.8226° with 11.43.
  for (const auto& c : cases) {
    SpectrometerInput in = StartUp();
    in.modelRow = c.row;
    const auto a = DeriveGratingAngles(in);
    EXPECT_EQ(c.alpha, Degrees(a.alpha)) << "row " << c.row;
    EXPECT_EQ(c.beta, Degrees(a.beta)) << "row " << c.row;
  }
  SpectrometerInput in = StartUp();
  // A negative order flips the arcsine to -18.0944°, while the half angle keeps its sign. Alpha
  // and beta therefore swap magnitudes as well as turning negative.
  in.order = -1;
  EXPECT_EQ("-33.0944", Degrees(DeriveGratingAngles(in).alpha));
  EXPECT_EQ("-3.0944", Degrees(DeriveGratingAngles(in).beta));
  // The arcsine is 0 here, which leaves only minus and plus the half angle.
  in.order = 0;
  EXPECT_EQ("-15.0000", Degrees(DeriveGratingAngles(in).alpha));
  EXPECT_EQ("15.0000", Degrees(DeriveGratingAngles(in).beta));
  // The start-up angle as the boxes show it.
  EXPECT_EQ("0.0540", FormatFixed4(DeriveGratingAngles(StartUp()).alpha));
}

TEST(DeriveGratingAngles, TypedAnglesOnlyCountForTheCustomRow) {
  SpectrometerInput preset = StartUp();
  SpectrometerInput typed = preset;
  typed.alpha = 70;
  typed.beta = -2;
  typed.alphaUnit = kRadians;
  EXPECT_EQ(Shown(CalculateSpectrometer(preset)), Shown(CalculateSpectrometer(typed)));

  SpectrometerInput custom = StartUp();
  custom.modelRow = 4;
  SpectrometerInput otherCentre = custom;
  // On the custom row the wavelengths follow from the angles, density and order, so the entered
  // centre has no influence. The stored angles put the centre near 500.15 whatever is typed.
  otherCentre.centerWavelength = 123;
  otherCentre.density = 1200;
  EXPECT_EQ(Shown(CalculateSpectrometer(custom)), Shown(CalculateSpectrometer(otherCentre)));

  const auto deg = DeriveGratingAngles(custom);
  EXPECT_EQ(DegToRad(3.1), deg.alpha);
  EXPECT_EQ(DegToRad(33.1), deg.beta);
  custom.alpha = 0.0541;
  custom.alphaUnit = kRadians;
  custom.betaUnit = 7;  // anything but degrees is taken as radians
  custom.beta = 0.5;
  const auto rad = DeriveGratingAngles(custom);
  EXPECT_EQ(0.0541, rad.alpha);
  EXPECT_EQ(0.5, rad.beta);
}

TEST(DeriveGratingAngles, RowWithoutAModelGivesNaN) {
  for (int row : {-1, 5, INT_MIN, INT_MAX}) {
    SpectrometerInput in = StartUp();
    in.modelRow = row;
    const auto a = DeriveGratingAngles(in);
    // A bad row is signalled through NaN in both angles, which then spreads into the wavelengths;
    // a caller has to look for it there.
    EXPECT_TRUE(std::isnan(a.alpha) && std::isnan(a.beta)) << "row " << row;
    EXPECT_EQ("nan", FormatFixed4(CalculateSpectrometer(in).startWavelength)) << "row " << row;
  }
}

TEST(FormatSpectrometerReport, ExactText) {
  // Lines end in a space and \r\n except the last, which has neither.
  EXPECT_EQ(
      "中心位置处线色散: 3.4907 nm/mm \r\n"
      "中心位置(平均)像素带宽: 0.0524 nm \r\n"
      "中心位置处单色光带宽(FWHM): 0.1745 nm \r\n"
      "起始波长(理论): 446.5660 nm,终止波长(理论): 550.9398 nm \r\n"
      "摄谱范围(理论): 104.3738 nm",
      FormatSpectrometerReport(CalculateSpectrometer(StartUp())));
}

TEST(FormatSpectrometerReport, NonFiniteValues) {
  SpectrometerInput in = StartUp();
  in.order = 0;
  // The range is inf - (-inf), which is inf and not nan, because the two ends diverge in opposite
  // directions.
  EXPECT_EQ(
      "中心位置处线色散: inf nm/mm \r\n"
      "中心位置(平均)像素带宽: inf nm \r\n"
      "中心位置处单色光带宽(FWHM): inf nm \r\n"
      "起始波长(理论): -inf nm,终止波长(理论): inf nm \r\n"
      "摄谱范围(理论): inf nm",
      FormatSpectrometerReport(CalculateSpectrometer(in)));
}

}  // namespace
}  // namespace sorvane
