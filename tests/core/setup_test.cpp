/*
 * Follows a page selection from names or row numbers, through the typed overrides, to a
 * SpectrometerInput and on to the calculated report. PageInput does the joining: it takes the
 * preset values, puts typed ones over them and returns an optional that is empty for an unknown
 * model row. Angles pass through a 15-digit text on the way, so they are compared exactly with the
 * shortened numbers. The calculated results are instead compared as four-decimal text.
 */
#include "calc/setup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "calc/numtext.h"
#include "presets/presets.h"

namespace sorvane {
namespace {

// The order of these six strings is the order of the expected arrays below. Comparing text keeps
// differences beyond the fourth decimal from failing a test.
std::array<std::string, 6> Shown(const SpectrometerResult& r) {
  return {FormatFixed4(r.linearDispersion), FormatFixed4(r.pixelBandwidth), FormatFixed4(r.fwhmBandwidth),
          FormatFixed4(r.startWavelength),  FormatFixed4(r.endWavelength),  FormatFixed4(r.spectralRange)};
}

TEST(PageSetup, RowsByName) {
  const struct {
    const char* name;
    std::optional<int> model, ccd;
  } cases[] = {
      {"Vorsa-200", 0, std::nullopt},   {"Vorsa-300", 1, std::nullopt},   {"Vorsa-500", 2, std::nullopt},
      {"Vorsa-750", 3, std::nullopt},   {"自定义", 4, std::nullopt},      {"custom", 4, std::nullopt},
      {"Tavric 2000", std::nullopt, 0}, {"Mernel 1024", std::nullopt, 1}, {"vorsa-300", std::nullopt, std::nullopt},
      {"Vorsa-300 ", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
      {"Custom", std::nullopt, std::nullopt},
  };
  // Each name goes through both lookups, so a model name must also fail as a detector name and the
  // reverse. Matching is exact: "Vorsa-300" gives row 1, while a lower-case v or a trailing space
  // gives no row.
  for (const auto& c : cases) {
    EXPECT_EQ(c.model, SpectrometerModelRow(c.name)) << '"' << c.name << '"';
    EXPECT_EQ(c.ccd, CcdRow(c.name)) << '"' << c.name << '"';
  }
}

// What Calculate reports right after picking a model and a detector, each pair as the page has it.
TEST(PageSetup, PickedPresetsGiveThePagesReport) {
  const struct {
    int model, ccd;
    std::array<std::string, 6> numbers;
  } cases[] = {
      {0, 0, {"3.4907", "0.0524", "0.1745", "446.5660", "550.9398", "104.3738"}},
      {1, 0, {"2.2338", "0.0335", "0.1117", "466.0944", "533.0003", "66.9059"}},
      {4, 0, {"0.6981", "0.0105", "0.0349", "489.6397", "510.5698", "20.9300"}},
  };
  for (const auto& c : cases) {
    const auto in = PageInput(c.model, c.ccd);
    // ASSERT rather than EXPECT, because the next line dereferences the optional; a failed
    // assertion leaves the test before that happens.
    ASSERT_TRUE(in.has_value()) << "model " << c.model;
    EXPECT_EQ(c.numbers, Shown(CalculateSpectrometer(*in))) << "model " << c.model << ", ccd " << c.ccd;
  }
}

TEST(PageSetup, StartUpStateAsTheBoxesHoldIt) {
  const SpectrometerInput in = *PageInput(0, 0);
  EXPECT_EQ(0, in.modelRow);
  EXPECT_EQ(1200, in.density);
  EXPECT_EQ(1, in.order);
  EXPECT_EQ(500, in.centerWavelength);
  EXPECT_EQ(200, in.focalLength);
  EXPECT_EQ(15, in.pixelSize);
  EXPECT_EQ(2000, in.pixelCount);
  EXPECT_EQ(50, in.slitWidth);
  EXPECT_EQ(kDegrees, in.alphaUnit);
  EXPECT_EQ(kDegrees, in.betaUnit);
  // The derived angles as their boxes show them, read back: 15 significant digits, not the
  // 3.0943594879800704 the derivation gives.
  EXPECT_EQ(3.09435948798007, in.alpha);
  // Fifteen significant digits leave 13 decimals here but 14 for alpha, whose integer part has one
  // digit. The two angles still differ by 30, twice the half angle of row 0.
  EXPECT_EQ(33.0943594879801, in.beta);
  const SpectrometerInput other = *PageInput(1, 1);
  // Row 1 works with a half angle of 13, so these two differ by 26.
  EXPECT_EQ(4.93219222165836, other.alpha);
  EXPECT_EQ(30.9321922216584, other.beta);
  EXPECT_EQ(320, other.focalLength);
  EXPECT_EQ(24, other.pixelSize);
  EXPECT_EQ(1024, other.pixelCount);
  // The custom row keeps its stored degrees.
  const SpectrometerInput custom = *PageInput(CustomModelRow, 0);
  EXPECT_EQ(3.1, custom.alpha);
  EXPECT_EQ(33.1, custom.beta);
  EXPECT_EQ(1000, custom.focalLength);
}

TEST(PageSetup, TypedValuesReplaceTheShownOnes) {
  // Each typed number differs from what model 0 and detector 1 supply, for example 600 against
  // 1200 and 13.5 against 24, so an override that was ignored would show up.
  PageOverrides typed;
  typed.density = 600;
  typed.order = 2;
  typed.centerWavelength = 250;
  typed.focalLength = 300;
  typed.pixelSize = 13.5;
  typed.pixelCount = 1340;
  typed.slitWidth = 25;
  const SpectrometerInput in = *PageInput(0, 1, typed);
  EXPECT_EQ(600, in.density);
  EXPECT_EQ(2, in.order);
  EXPECT_EQ(250, in.centerWavelength);
  EXPECT_EQ(300, in.focalLength);
  EXPECT_EQ(13.5, in.pixelSize);
  EXPECT_EQ(1340, in.pixelCount);
  EXPECT_EQ(25, in.slitWidth);
}

TEST(PageSetup, TypedAnglesCountOnTheCustomRowOnly) {
  PageOverrides rad;
  rad.alpha = 0.0541;
  rad.beta = 0.5776;
  rad.angleUnit = kRadians;
  const SpectrometerInput custom = *PageInput(CustomModelRow, 0, rad);
  EXPECT_EQ(kRadians, custom.alphaUnit);
  EXPECT_EQ(kRadians, custom.betaUnit);
  const SpectrometerResult r = CalculateSpectrometer(custom);
  // Radians reach the result without conversion, which is why exact equality holds.
  EXPECT_EQ(0.0541, r.alpha);
  EXPECT_EQ(0.5776, r.beta);

  // Only the angle given takes the unit; the other keeps its degrees.
  PageOverrides alphaOnly;
  alphaOnly.alpha = 0.0541;
  alphaOnly.angleUnit = kRadians;
  const SpectrometerInput mixed = *PageInput(CustomModelRow, 0, alphaOnly);
  EXPECT_EQ(kRadians, mixed.alphaUnit);
  EXPECT_EQ(kDegrees, mixed.betaUnit);
  // Beta is still the stored 33.1 degrees, converted once. Had the typed unit spread to it, 33.1
  // would have been used as radians.
  EXPECT_EQ(DegToRad(33.1), CalculateSpectrometer(mixed).beta);

  // On a preset row the boxes take the typed angles, but the calculation derives its own.
  for (int row = 0; row < CustomModelRow; ++row) {
    const SpectrometerInput plain = *PageInput(row, 0);
    const SpectrometerInput typed = *PageInput(row, 0, rad);
    // The override is stored in the input even on rows 0 to 3; the equal reports on the next line
    // show that the calculation does not use it.
    EXPECT_EQ(0.0541, typed.alpha) << "row " << row;
    EXPECT_EQ(Shown(CalculateSpectrometer(plain)), Shown(CalculateSpectrometer(typed))) << "row " << row;
  }
}

TEST(PageSetup, RowsOutsideTheLists) {
  // A model row outside 0 to 4 yields no input at all, so callers have to test the optional before
  // using it.
  for (int row : {-1, 5, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_FALSE(PageInput(row, 0).has_value()) << "model " << row;
  }
  // An unknown detector, by contrast, still yields an input, with zero pixel size and count.
  for (int row : {-1, 2}) {
    const SpectrometerInput in = *PageInput(0, row);
    EXPECT_EQ(0, in.pixelSize) << "ccd " << row;
    EXPECT_EQ(0, in.pixelCount) << "ccd " << row;
  }
}

TEST(PageSetup, ShownAndReadBack) {
  const struct {
    double value, back;
  } cases[] = {
      {0.1 + 0.2, 0.3},
      {2.0 / 3, 0.666666666666667},
      {3.0943594879800704, 3.09435948798007},
      {1e-5, 1e-5},
      {1234567890123456, 1.23456789012346e15},
      {-0.0, -0.0},
  };
  // The sum 0.1 + 0.2 is slightly above 0.3 as a double, and 15 digits drop the excess. The
  // 16-digit integer loses its last digit the same way, rounding up to end in 346.
  for (const auto& c : cases) EXPECT_EQ(c.back, ShownAndReadBack(c.value)) << FormatShown15(c.value);
  // The table cannot prove the sign, since -0.0 == 0.0 holds.
  EXPECT_TRUE(std::signbit(ShownAndReadBack(-0.0)));
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(inf, ShownAndReadBack(inf));
  EXPECT_EQ(-inf, ShownAndReadBack(-inf));
  // NaN is unequal to itself, so it needs isnan instead of a table row.
  EXPECT_TRUE(std::isnan(ShownAndReadBack(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace sorvane
