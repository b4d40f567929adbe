#include "calc/waveconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sorvane {
namespace {

struct ConvCase {
  int from;
  int to;
  int mode;
  const char* raw;
  const char* laser;
  const char* text;
  const char* rawAfter;  // the raw text the call leaves, nullptr when unchanged
};

TEST(ConvertWaveValue, Paths) {
  const ConvCase cases[] = {
      {kNm, kWavenumber, kAbsolute, "500", "junk", "20000.0000", nullptr},
      {kNm, kWavenumber, 7, "500", "", "20000.0000", nullptr},  // any mode but 0 is absolute
      {kNm, kWavenumber, kAbsolute, "500nm", "", "20000.0000", nullptr},
      {kNm, kWavenumber, kRelative, "600", "532", "2130.3258", nullptr},
      {kNm, kWavenumber, kRelative, "600", "", "inf", nullptr},  // 1 ÷ 0 passes the laser test
      {kNm, kWavenumber, kAbsolute, "", "", "inf", nullptr},
      {kWavenumber, kNm, kRelative, "2130", "532", "599.9883", nullptr},
      {kWavenumber, kNm, kAbsolute, "20000", "", "500.0000", nullptr},
      {kWavenumber, kNm, kRelative, "20000", "500", "inf", nullptr},  // 1e7 − 500 × 20000 = 0
      {kWavenumber, kNm, kRelative, "30000", "500", "-1000.0000", nullptr},
      {kWavenumber, kNm, kRelative, "2130", "", "0.0000", nullptr},
      {kWavenumber, kNm, kAbsolute, "0", "", "inf", nullptr},
      {kWavenumber, kEv, kRelative, "2130", "532", "2.0700", nullptr},
      {kWavenumber, kEv, kAbsolute, "20000", "", "2.4840", nullptr},
      {kWavenumber, kEv, kAbsolute, "", "", "0.0000", nullptr},  // 1242 ÷ inf
      {kWavenumber, kEv, kRelative, "20000", "500", "0.0000", nullptr},
      {kNm, kEv, kRelative, "500", "", "2.4840", nullptr},
      {kNm, kEv, kAbsolute, "500", "", "2.4840", nullptr},
      {kNm, kEv, kAbsolute, "0", "", "inf", nullptr},
      {kEv, kNm, kRelative, "2.5", "", "496.8000", nullptr},
      {kEv, kNm, kAbsolute, "2.5", "", "496.8000", nullptr},
      {kEv, kNm, kAbsolute, "-0", "", "-inf", nullptr},
      // The wavenumber comes from the whole-nanometre wavelength (538, not 537.66...).
      {kEv, kWavenumber, kAbsolute, "2.31", "", "18587.3606", "538"},
      {kEv, kWavenumber, kRelative, "2.31", "532", "209.6319", "538"},
      {kEv, kWavenumber, kRelative, "2.5", "532", "-1323.7319", "497"},  // no laser test here
      {kEv, kWavenumber, kAbsolute, "3000", "", "inf", "0"},
      {kEv, kWavenumber, kRelative, "3000", "0", "nan", "0"},  // inf − inf
      // An energy of 0 (or so small that 1242 ÷ c overflows) gives the wavelength text "inf",
      // which reads back as 0.
      {kEv, kWavenumber, kAbsolute, "0", "", "inf", "inf"},
      {kEv, kWavenumber, kAbsolute, "1e-310", "", "inf", "inf"},
      {kEv, kWavenumber, kRelative, "0", "532", "-inf", "inf"},
      {kEv, kWavenumber, kRelative, "-0", "532", "-inf", "-inf"},
      // Same unit, or a unit that is none of the three: the value only gets reformatted.
      {kNm, kNm, kRelative, "12.3", "", "12.3000", nullptr},
      {kWavenumber, kWavenumber, kRelative, "12.3", "", "12.3000", nullptr},
      {kEv, kEv, kAbsolute, "12.3", "", "12.3000", nullptr},
      {kNm, kNm, kRelative, "abc", "", "0.0000", nullptr},
      {3, kNm, kRelative, "12.3", "", "12.3000", nullptr},
      {kNm, -1, kRelative, "12.3", "", "12.3000", nullptr},
  };
  for (const auto& c : cases) {
    std::string raw = c.raw;
    const auto r = ConvertWaveValue(c.from, c.to, c.mode, raw, c.laser);
    const std::string where = std::to_string(c.from) + "->" + std::to_string(c.to) + " mode " +
                              std::to_string(c.mode) + " raw '" + c.raw + "' laser '" + c.laser + "'";
    EXPECT_FALSE(r.rejected) << where;
    EXPECT_TRUE(r.message.empty()) << where;
    EXPECT_EQ(c.text, r.text) << where;
    EXPECT_EQ(c.rawAfter ? c.rawAfter : c.raw, raw) << where;
  }
}

TEST(ConvertWaveValue, LaserTestRejectsWithoutChangingAnything) {
  const struct {
    const char* raw;
    const char* laser;
  } cases[] = {{"532", "532"}, {"", "532"}, {"500", "532"}, {"-1", ""}, {"0", "-0"}};
  for (const auto& c : cases) {
    std::string raw = c.raw;
    const auto r = ConvertWaveValue(kNm, kWavenumber, kRelative, raw, c.laser);
    EXPECT_TRUE(r.rejected) << "raw '" << c.raw << "' laser '" << c.laser << "'";
    EXPECT_EQ(kLaserMessage, r.message);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(c.raw, raw);
  }
  // Absolute mode never looks at the laser.
  std::string raw = "500";
  EXPECT_FALSE(ConvertWaveValue(kNm, kWavenumber, kAbsolute, raw, "9999").rejected);
  EXPECT_EQ("原始值的波长要大于激光波长", kLaserMessage);
}

TEST(ConvertWaveValues, NumbersAsTheTextsReadThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto ev = ConvertWaveValues(kEv, kWavenumber, kRelative, 2.31, 532);
  EXPECT_EQ("209.6319", ev.text);
  EXPECT_EQ("538", ev.roundedText);
  EXPECT_EQ(538, ev.roundedWavelength);
  // Only the eV -> cm-1 path rounds; the text form leaves its raw text alone elsewhere.
  EXPECT_TRUE(ConvertWaveValues(kNm, kWavenumber, kRelative, 600, 532).roundedText.empty());
  // The laser test on NaN: NaN >= anything is false, so it passes and the NaN comes out.
  EXPECT_TRUE(std::isnan(ConvertWaveValues(kNm, kWavenumber, kRelative, nan, 532).value));
  EXPECT_TRUE(std::isnan(ConvertWaveValues(kNm, kWavenumber, kRelative, 600, nan).value));
  EXPECT_TRUE(ConvertWaveValues(kNm, kWavenumber, kRelative, 600, inf).rejected);
  EXPECT_EQ(0, ConvertWaveValues(kNm, kWavenumber, kAbsolute, inf, 0).value);
  // 1242 / NaN has the text "nan", which reads back as 0.
  const auto nanEnergy = ConvertWaveValues(kEv, kWavenumber, kAbsolute, nan, 0);
  EXPECT_EQ("nan", nanEnergy.roundedText);
  EXPECT_EQ(0, nanEnergy.roundedWavelength);
  EXPECT_EQ(inf, nanEnergy.value);
}

TEST(WaveFormulas, EvaluationOrder) {
  EXPECT_EQ((1 / 532.0 - 1 / 600.0) * 10000000, WavelengthToWavenumber("600", "532", kRelative));
  EXPECT_EQ(10000000 / 600.0, WavelengthToWavenumber("600", "532", kAbsolute));
  EXPECT_EQ((532.0 * 10000000) / (10000000 - 532.0 * 2130), WavenumberToWavelength("2130", "532", kRelative));
  EXPECT_EQ(10000000 / 2130.0, WavenumberToWavelength("2130", "", kAbsolute));
  EXPECT_TRUE(std::isnan(WavelengthToWavenumber("0", "0", kRelative)));
}

}  // namespace
}  // namespace sorvane
