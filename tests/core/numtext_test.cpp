/*
 * Pins how text becomes numbers and numbers become text, down to the last bit and the sign of
 * zero. Three readings are compared: the lenient one turns a text without a number into 0, the
 * strict one returns an empty optional, and the whole one also refuses leftovers behind the
 * number. Most tests walk a table of inputs and expected results, and some feed formatted output
 * back through the readings. The locale test changes process-wide state and has to put it back.
 */
#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "calc/angle.h"

namespace sorvane {
namespace {

using Lim = std::numeric_limits<double>;
constexpr double kInf = Lim::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Compares doubles bit for bit in spirit: equal values with the same sign, or both NaN.
::testing::AssertionResult SameDouble(double expected, double actual) {
  // NaN compares unequal to itself, so it needs its own clause. The signbit test is there because
  // 0.0 == -0.0 is true and would hide a lost minus sign.
  if ((std::isnan(expected) && std::isnan(actual)) ||
      (expected == actual && std::signbit(expected) == std::signbit(actual))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected " << expected << (std::signbit(expected) ? " (neg)" : "")
                                       << ", got " << actual << (std::signbit(actual) ? " (neg)" : "");
}

// One text with its lenient readings. They can differ a lot because the integer reading stops at
// the point or the exponent letter: "1e3" is 1000 as a double and 1 as an int.
struct LenientCase {
  std::string text;
  double asDouble;
  int asInt;
};

TEST(TextToDouble, ReadsTheLongestNumberShapedPrefix) {
  // An exponent counts only if digits follow it, so "2e+" reads as 2. "+-3" and "- 3" have no
  // digit straight after the first sign and read as 0. The letter d works like e here: "1D-2" is
  // 0.01. Integers outside the int range stop at its ends.
  const LenientCase cases[] = {
      {"", 0, 0},
      {"   12.5kg", 12.5, 12},
      {"\t\n\v\f\r 7", 7, 7},
      {"+3", 3, 3},
      {"-.5", -0.5, 0},
      {".5", 0.5, 0},
      {"5.", 5, 5},
      {".", 0, 0},
      {"-", 0, 0},
      {"+-3", 0, 0},
      {"- 3", 0, 0},
      {"1e3", 1000, 1},
      {"2e", 2, 2},
      {"2e+", 2, 2},
      {"2e-x", 2, 2},
      {"5.e2", 500, 5},
      {".5e1", 5, 0},
      {".e5", 0, 0},
      {"e5", 0, 0},
      {"1d3", 1000, 1},
      {"1D-2", 0.01, 1},
      {"1E+2", 100, 1},
      {"1,5", 1, 1},
      {"0x1A", 0, 0},
      {"inf", 0, 0},
      {"nan", 0, 0},
      {"\xEF\xBC\x91\xEF\xBC\x92", 0, 0},        // full-width 12
      {"\xE3\x80\x80" "12", 0, 0},               // full-width space, then 12
      {"3\xEF\xBC\x94", 3, 3},                   // a full-width digit ends the number
      {"1e400", kInf, 1},
      {"-1e400", -kInf, -1},
      {"2147483648", 2147483648.0, kIntMax},
      {"-2147483649", -2147483649.0, kIntMin},
      {"-2147483648", -2147483648.0, kIntMin},
      {"99999999999999999999", 1e20, kIntMax},
      {"00012", 12, 12},
      {"0.1", 0.1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameDouble(c.asDouble, TextToDouble(c.text))) << "text \"" << c.text << '"';
    EXPECT_EQ(c.asInt, TextToInt(c.text)) << "text \"" << c.text << '"';
  }
}

TEST(TextToDouble, NegativeZeroKeepsItsSign) {
  EXPECT_TRUE(SameDouble(-0.0, TextToDouble("-0")));
  EXPECT_TRUE(SameDouble(-0.0, TextToDouble("-0.000e5")));
  EXPECT_TRUE(SameDouble(0.0, TextToDouble("+0")));
  EXPECT_EQ(0, TextToInt("-0"));
}

TEST(TextToDouble, EdgesOfTheDoubleRange) {
  // Half the smallest denormal is about 2.47e-324, so 3e-324 rounds up to it and 2e-324 falls to
  // zero with its sign kept. The twenty-digit exponents do not fit a 64-bit integer: they must
  // saturate and not wrap, and a zero mantissa stays zero whatever the exponent.
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"1.7976931348623157e308", Lim::max()},
      // Above the largest double but below the midpoint to the next power: still the largest double.
      {"1.7976931348623158e308", Lim::max()},
      {"17976931348623158" + std::string(292, '0'), Lim::max()},
      {"1.7976931348623159e308", kInf},
      {"-1.7976931348623159e308", -kInf},
      {"1e99999999999999999999", kInf},
      {"4.9406564584124654e-324", Lim::denorm_min()},
      {"3e-324", Lim::denorm_min()},
      {"2.2250738585072014e-308", Lim::min()},
      {"2e-324", 0.0},
      {"-2e-324", -0.0},
      {"1e-400", 0.0},
      {"-1e-99999999999999999999", -0.0},
      {"0e99999999999999999999", 0.0},
      {"1d400", kInf},
      {"-1D-400", -0.0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameDouble(c.expected, TextToDouble(c.text))) << "text \"" << c.text << '"';
  }
}

TEST(TextToDouble, LongInputs) {
  const std::string ones(5000, '1');
  EXPECT_EQ(kInf, TextToDouble(ones));
  EXPECT_EQ(kIntMax, TextToInt(ones));
  EXPECT_EQ(kIntMin, TextToInt("-" + ones));
  EXPECT_EQ(0.0, TextToDouble("0." + std::string(5000, '0') + "1"));
  // Mantissa and exponent have to be combined before the range is judged: the digits alone would
  // overflow to infinity and 1e-4000 alone would vanish to zero, yet together they are exactly 1.
  EXPECT_EQ(1.0, TextToDouble("1" + std::string(4000, '0') + "e-4000"));
  EXPECT_EQ(1.0, TextToDouble("1" + std::string(4000, '0') + "d-4000"));
  EXPECT_EQ(0.5, TextToDouble("0." + std::string(3000, '0') + "5e3000"));
  // Digits far beyond the seventeenth still decide the rounding.
  EXPECT_EQ(1.0000000000000002, TextToDouble("1.00000000000000011102230246251565404236316680908203126"));
  // This text is exactly 1 + 2^-53, halfway between 1 and the next double, and the tie goes to the
  // even neighbour 1. The text above ends in 6 instead of 5, which puts it just past the middle.
  EXPECT_EQ(1.0, TextToDouble("1.00000000000000011102230246251565404236316680908203125"));
  EXPECT_EQ(42.0, TextToDouble(std::string(3000, ' ') + "42"));
}

struct StrictCase {
  std::string text;
  std::optional<double> asDouble;
  std::optional<int> asInt;
};

// A text without a number is refused here and not read as 0, and d is not an exponent letter, so
// "1d3" is 1. Trailing text is still tolerated, as in "12.5kg". Overflow differs by type: a double
// becomes infinity, an int is refused.
TEST(StrictReading, DiffersFromTheLenientOne) {
  const auto no = std::nullopt;
  const StrictCase cases[] = {
      {"", no, no},
      {"   ", no, no},
      {"   12.5kg", 12.5, 12},
      {"+3", 3, 3},
      {"-.5", -0.5, no},
      {"5.", 5, 5},
      {".", no, no},
      {"-", no, no},
      {"+", no, no},
      {"1e3", 1000, 1},
      {"2e", 2, 2},
      {"2e+", 2, 2},
      {"5.e2", 500, 5},
      {".5e1", 5, no},
      {".e5", no, no},
      {"e5", no, no},
      {"abc", no, no},
      {"1d3", 1, 1},
      {"1,5", 1, 1},
      {"0x1A", 0, 0},
      {"inf", no, no},
      {"-inf", no, no},
      {"nan", no, no},
      {"\xEF\xBC\x91\xEF\xBC\x92", no, no},
      {"1e400", kInf, 1},
      {"-1e400", -kInf, -1},
      {"12.7", 12.7, 12},
      // Integers outside 32 bits are refused rather than wrapped.
      {"2147483647", 2147483647.0, kIntMax},
      {"2147483648", 2147483648.0, no},
      {"-2147483648", -2147483648.0, kIntMin},
      {"-2147483649", -2147483649.0, no},
      {"4294967296", 4294967296.0, no},
      {"99999999999999999999999", 1e23, no},
  };
  for (const auto& c : cases) {
    const auto d = StrictTextToDouble(c.text);
    // Stops the test on a mismatch, since the comparison below dereferences the expected optional
    // as soon as the actual one holds a value.
    ASSERT_EQ(c.asDouble.has_value(), d.has_value()) << "text \"" << c.text << '"';
    if (d) {
      EXPECT_TRUE(SameDouble(*c.asDouble, *d)) << "text \"" << c.text << '"';
    }
    EXPECT_EQ(c.asInt, StrictTextToInt(c.text)) << "text \"" << c.text << '"';
  }
  EXPECT_TRUE(SameDouble(-0.0, StrictTextToDouble("-0").value()));
}

TEST(StrictReading, LooksAtTheFirst399And63BytesOnly) {
  // 398 blanks and the digit make 399 bytes, so the 5 is the last byte seen. One more blank pushes
  // it out and leaves nothing but blanks, which are refused.
  EXPECT_EQ(5.0, StrictTextToDouble(std::string(398, ' ') + "5"));
  EXPECT_EQ(std::nullopt, StrictTextToDouble(std::string(399, ' ') + "5"));
  EXPECT_EQ(12.0, StrictTextToDouble(std::string(397, ' ') + "123"));
  EXPECT_EQ(7, StrictTextToInt(std::string(62, ' ') + "7"));
  EXPECT_EQ(std::nullopt, StrictTextToInt(std::string(63, ' ') + "7"));
  EXPECT_EQ(12, StrictTextToInt(std::string(61, ' ') + "123"));
  // A long digit string is cut too: 399 ones read as 1.1e398, which is beyond the largest double.
  EXPECT_EQ(kInf, StrictTextToDouble(std::string(1000, '1')));
  EXPECT_EQ(std::nullopt, StrictTextToInt(std::string(1000, '1')));
  // Leading zeros count toward the 63 bytes: after 62 of them the 3 still fits and the 4 is cut
  // off.
  EXPECT_EQ(3, StrictTextToInt(std::string(62, '0') + "34"));
}

// The whole readings take exactly the texts the strict ones read in full, blanks around allowed.
TEST(WholeReading, OneNumberAndNothingElse) {
  const auto no = std::nullopt;
  // The integer reading refuses "5." and "1e3" because it would stop at the point or the e and
  // leave text behind, whereas the double reading uses them up. The last row needs the explicit
  // length 2: built from the bare literal, the string would end before the NUL and be a plain 5.
  const StrictCase cases[] = {
      {"200", 200, 200},
      {" \t200\n ", 200, 200},
      {"+3", 3, 3},
      {"-.5", -0.5, no},
      {"5.", 5, no},
      {"1e3", 1000, no},
      {"1E-3", 0.001, no},
      {"-2147483648", -2147483648.0, kIntMin},
      {"2147483648", 2147483648.0, no},
      {"1e400", kInf, no},
      {"", no, no},
      {"  ", no, no},
      {"20O", no, no},
      {"12.5kg", no, no},
      {"1d3", no, no},
      {"2e", no, no},
      {"2e+", no, no},
      {"1 2", no, no},
      {"1,5", no, no},
      {"0x1A", no, no},
      {"inf", no, no},
      {"nan", no, no},
      {".", no, no},
      {"-", no, no},
      {"\xEF\xBC\x91", no, no},
      {std::string("5\0", 2), no, no},
  };
  for (const auto& c : cases) {
    const auto d = WholeTextToDouble(c.text);
    ASSERT_EQ(c.asDouble.has_value(), d.has_value()) << "text \"" << c.text << '"';
    if (d) {
      EXPECT_TRUE(SameDouble(*c.asDouble, *d)) << "text \"" << c.text << '"';
    }
    EXPECT_EQ(c.asInt, WholeTextToInt(c.text)) << "text \"" << c.text << '"';
  }
  EXPECT_TRUE(SameDouble(-0.0, WholeTextToDouble(" -0 ").value()));
}

TEST(WholeReading, NoCutOnLongTexts) {
  EXPECT_EQ(5.0, WholeTextToDouble(std::string(1000, ' ') + "5" + std::string(1000, ' ')));
  EXPECT_EQ(7, WholeTextToInt(std::string(100, '0') + "7"));
  // Refused because the value is out of range, not because of the length: the line above reads 101
  // characters.
  EXPECT_EQ(std::nullopt, WholeTextToInt(std::string(1000, '1')));
  // The strict reading would stop at byte 399 and take this as a number.
  EXPECT_EQ(std::nullopt, WholeTextToDouble(std::string(399, '1') + "x"));
}

struct FormatCase {
  double value;
  const char* text;
};

TEST(FormatFixed0, RoundsHalfAwayFromZero) {
  // 2.5 separates this from rounding half to even, which gives 2. Adding 0.5 and cutting would
  // also fail for 4503599627370497, which is 2^52 + 1: the sum falls between two doubles and
  // becomes 4503599627370498. Negative values that round to zero keep their minus.
  const FormatCase cases[] = {
      {0.5, "1"},
      {2.5, "3"},
      {-0.5, "-1"},
      {-2.5, "-3"},
      {537.66, "538"},
      {1.5, "2"},
      {0.49999999999999994, "0"},  // below one half: adding 0.5 would round this up
      {0.0, "0"},
      {-0.0, "-0"},
      {-0.4, "-0"},
      {9.5, "10"},
      {999.5, "1000"},
      {1e20, "100000000000000000000"},
      {123456789012345678.0, "123456789012345680"},
      {4503599627370497.0, "4503599627370497"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, FormatFixed0(c.value)) << "value " << c.value;
}

TEST(FormatFixed4, FourDecimalsNeverAnExponent) {
  const FormatCase cases[] = {
      {0.03125, "0.0313"},
      {-0.03125, "-0.0313"},
      {0.00005, "0.0001"},
      {0.00004, "0.0000"},
      {-0.00004, "-0.0000"},
      {-0.0, "-0.0000"},
      {0.0, "0.0000"},
      {1.2345678901234568e20, "123456789012345680000.0000"},
      {12.3, "12.3000"},
      {9.99995, "10.0000"},
      {-9999.99995, "-9999.9999"},  // stored as -9999.99994999999...
      {-0.99995, "-1.0000"},
      {0.99995, "1.0000"},
      {5e-5, "0.0001"},
      {4.9999e-5, "0.0000"},
      {5e-6, "0.0000"},  // a dropped 5 one place further right does not count
      {Lim::denorm_min(), "0.0000"},
      {-Lim::denorm_min(), "-0.0000"},
      {1e-300, "0.0000"},
      {446.566, "446.5660"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, FormatFixed4(c.value)) << "value " << c.value;
}

TEST(FormatFixed4, LargestDoubleInFull) {
  const std::string text = FormatFixed4(Lim::max());
  EXPECT_EQ(309u + 5u, text.size());
  EXPECT_EQ("17976931348623157", text.substr(0, 17));
  // Beyond the seventeen significant digits the text is padded with zeros, although the exact
  // binary value has other digits there.
  EXPECT_EQ(std::string(309 - 17, '0') + ".0000", text.substr(17));
  EXPECT_EQ("-" + text, FormatFixed4(-Lim::max()));
}

TEST(FormatFixed4, SeventeenDigitsThenTheCut) {
  // 1.00045 is stored as 1.000449999999999928...; its 17 digits are 1.0004500000000000 (the exact
  // tail is dropped), so the cut sees a tie and goes away from zero, where snprintf says 1.0004.
  EXPECT_EQ("1.0005", FormatFixed4(1.00045));
  EXPECT_EQ("-1.0005", FormatFixed4(-1.00045));
  EXPECT_EQ("1", FormatFixed0(0.5000000000000001));
}

TEST(FormatShown15, FifteenSignificantDigits) {
  // Plain notation is used while the decimal exponent, taken after rounding, lies from -4 to 14;
  // outside that the text gets an exponent of three digits. 123456789012345 has exponent 14 and
  // stays plain, while 999999999999999.5 rounds to 1e15 and switches. Trailing zeros are dropped.
  const FormatCase cases[] = {
      {1200, "1200"},
      {3.1, "3.1"},
      {0.1 + 0.2, "0.3"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.0001, "0.0001"},
      {0.00001, "1e-005"},
      {1e20, "1e+020"},
      {1234567890123456.0, "1.23456789012346e+015"},
      {-0.0, "-0"},
      {0.0, "0"},
      {1.0, "1"},  // next to the zero test: == 0 mistyped as == 1 or == -1 shows these as 0
      {-1.0, "-1"},
      {-2.5, "-2.5"},
      {100, "100"},
      {123456789012345.0, "123456789012345"},
      {123456789012345.6, "123456789012346"},
      {999999999999999.5, "1e+015"},  // rounding carries into the exponent that picks the form
      {0.000099999999999999995, "0.0001"},
      {0.00012345678901234567, "0.000123456789012346"},
      {-1.5e-300, "-1.5e-300"},
      {1e100, "1e+100"},
      {Lim::max(), "1.79769313486232e+308"},
      {Lim::denorm_min(), "4.94065645841247e-324"},
      {3.09435948798007, "3.09435948798007"},
      {0.5, "0.5"},
      {1.000000000000005, "1.00000000000001"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, FormatShown15(c.value)) << "value " << c.value;
}

TEST(FormatShown15, ReadsBackRoundedToFifteenDigits) {
  // 0.1 + 0.2 is stored as 0.30000000000000004. Its shown text is 0.3, so reading it back gives
  // the double nearest 0.3 and not the sum.
  EXPECT_EQ(0.3, TextToDouble(FormatShown15(0.1 + 0.2)));
  EXPECT_EQ(0.3, StrictTextToDouble(FormatShown15(0.1 + 0.2)));
  EXPECT_EQ(1e-5, TextToDouble(FormatShown15(1e-5)));
}

TEST(Formats, NonFiniteSpelling) {
  const double nan = Lim::quiet_NaN();
  // The loop over function names compiles only while the three formatters have one and the same
  // signature.
  for (auto format : {FormatFixed4, FormatFixed0, FormatShown15}) {
    EXPECT_EQ("inf", format(kInf));
    EXPECT_EQ("-inf", format(-kInf));
    EXPECT_EQ("nan", format(nan));
    EXPECT_EQ("nan", format(-nan));
  }
  // Those texts read back as no number (lenient: 0) and are refused by the strict reading.
  EXPECT_EQ(0.0, TextToDouble(FormatFixed0(kInf)));
  EXPECT_EQ(std::nullopt, StrictTextToDouble(FormatShown15(nan)));
}

TEST(FormatInt, Decimal) {
  EXPECT_EQ("0", FormatInt(0));
  EXPECT_EQ("-7", FormatInt(-7));
  EXPECT_EQ("2147483647", FormatInt(kIntMax));
  // The magnitude 2147483648 does not fit an int, so negating the value before writing its digits
  // would overflow.
  EXPECT_EQ("-2147483648", FormatInt(kIntMin));
}

TEST(TruncateToInt, TowardZeroAndSaturating) {
  // A plain cast is undefined in C++ when the whole part does not fit an int or the value is NaN.
  // Those rows pin defined results: the nearer end of the range, and 0 for NaN. 2147483647.9 still
  // fits once its fraction is dropped.
  const struct {
    double value;
    int expected;
  } cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {-0.0, 0},
      {2000.0, 2000},
      {2147483647.0, kIntMax},
      {2147483647.9, kIntMax},
      {2147483648.0, kIntMax},
      {-2147483648.9, kIntMin},
      {-2147483649.0, kIntMin},
      {1e300, kIntMax},
      {-1e300, kIntMin},
      {kInf, kIntMax},
      {-kInf, kIntMin},
      {Lim::quiet_NaN(), 0},
      {Lim::denorm_min(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, TruncateToInt(c.value)) << "value " << c.value;
}

TEST(Angle, ConversionGrouping) {
  EXPECT_EQ(1.5707963267948966, DegToRad(90));
  EXPECT_EQ(kPi, DegToRad(180));
  EXPECT_EQ(180.0, RadToDeg(kPi));
  // Multiplication comes before the division by 180. The comparison is exact, so folding pi / 180
  // into one constant could change the last bit and fail here.
  EXPECT_EQ((33.1 * 3.141592653589793) / 180, DegToRad(33.1));
  EXPECT_EQ((0.1 * 180) / 3.141592653589793, RadToDeg(0.1));
}

// Readings and formats are ASCII-only whatever the process locale says about decimal commas.
TEST(NumberText, IgnoresTheLocale) {
  // With a null name setlocale just reports the current setting. The text is copied because later
  // calls may overwrite the returned buffer.
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if ((found = std::setlocale(LC_ALL, name)) != nullptr) break;
  }
#ifdef SORVANE_TEST_LOCPATH
  if (found == nullptr) {
    // The build compiles one when the machine has none generated.
    const char* oldPath = std::getenv("LOCPATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("LOCPATH", SORVANE_TEST_LOCPATH, 1);
    found = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // LOCPATH is needed just for the lookup and is put back at once. If it was not set before it
    // is removed, because an empty value is not the same as none.
    if (oldPath != nullptr) {
      setenv("LOCPATH", savedPath.c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
  }
#endif
  if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // Together with the snprintf check below, this makes sure that the comma really is in force.
  // Without it the readings could pass without testing a thing.
  ASSERT_EQ(',', *std::localeconv()->decimal_point) << found;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 12.5);
  ASSERT_STREQ("12,5", buf) << "the C library itself must follow the locale here";
  EXPECT_EQ(12.5, TextToDouble("12.5"));
  EXPECT_EQ(1.0, TextToDouble("1,5"));
  EXPECT_EQ(12.5, StrictTextToDouble("12.5"));
  EXPECT_EQ("12.5000", FormatFixed4(12.5));
  EXPECT_EQ("0.666666666666667", FormatShown15(2.0 / 3.0));
  // The locale belongs to the whole process, so tests that run later would otherwise inherit the
  // decimal comma.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace sorvane
