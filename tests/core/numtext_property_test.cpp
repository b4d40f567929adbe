// Our formats against the C library's on many random doubles. The C library rounds the exact
// binary value with ties to even; ours rounds the 17-digit decimal with ties away from zero. The
// two agree except where the 17 digits show an exact tie at the cut, so those values are checked
// on their own: they must round away from zero. The fixed formats are also held, byte for byte,
// to the formatter that the integer writer replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "calc/numtext.h"
#include "fuzz/previous_fixed.h"

namespace sorvane {
namespace {

constexpr double kHuge = 1e300;

// The 17 significant digits (no point) of |value|, by the C library.
std::string SeventeenDigitsOf(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.16e", std::fabs(value));
  std::string digits;
  for (const char* p = buf; *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  return digits;
}

int DecimalExponentOf(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.16e", std::fabs(value));
  return std::atoi(std::strchr(buf, 'e') + 1);
}

// True when the digits dropped by keeping `keep` of the 17 read exactly 5, 0, 0, ...
bool TieAt(const std::string& digits, int keep) {
  if (keep < 0 || keep >= 17) return false;
  if (digits[static_cast<std::size_t>(keep)] != '5') return false;
  return digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) == std::string::npos;
}

// "%.15g" with the exponent widened to three digits, as the boxes show it.
std::string CShown15(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string s = buf;
  const auto e = s.find('e');
  if (e != std::string::npos && s.size() - e == 4) s.insert(e + 2, "0");
  return s;
}

double RandomDouble(std::mt19937_64& rng) {
  // Half from raw bit patterns (every exponent), half from ordinary magnitudes.
  if (rng() & 1) {
    double v;
    do {
      const std::uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
    } while (!std::isfinite(v));
    return v;
  }
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-8, 16);
  return mantissa(rng) * std::pow(10.0, exponent(rng));
}

// The rule written out plainly on the C library's 17 digits: cut, raise on a dropped 5 or more,
// pad with zeros. Slow and obviously right; the formatter must agree with it everywhere.
std::string OracleFixed(double value, int decimals) {
  std::string digits = SeventeenDigitsOf(value);
  int exp = DecimalExponentOf(value);
  const int keep = exp + decimals + 1;
  std::string kept;
  if (keep >= 17) {
    kept = digits;
  } else if (keep >= 0) {
    kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
      int i = keep - 1;
      while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) {
        ++kept[static_cast<std::size_t>(i)];
      } else {
        kept.insert(kept.begin(), '1');
        ++exp;
      }
    }
  }
  // Digit i of kept stands for 10^(exp - i); write the count of 10^(-decimals) units.
  std::string units = kept;
  const int length = exp + decimals + 1;
  if (!units.empty() && static_cast<int>(units.size()) < length) units.append(static_cast<std::size_t>(length) - units.size(), '0');
  const auto first = units.find_first_not_of('0');
  units = first == std::string::npos ? "0" : units.substr(first);
  if (static_cast<int>(units.size()) < decimals + 1) units.insert(0, static_cast<std::size_t>(decimals + 1) - units.size(), '0');
  if (decimals > 0) units.insert(units.size() - static_cast<std::size_t>(decimals), ".");
  return (std::signbit(value) ? "-" : "") + units;
}

TEST(FormatProperty, FixedFollowsTheRuleNearEveryTie) {
  // Values a few ulps either side of a half unit at the cut, where rounding the exact binary value
  // and rounding the 17 digits part ways, at magnitudes up to where the cut leaves the 17 digits.
  std::mt19937_64 rng(99);
  for (int i = 0; i < 20000; ++i) {
    const int magnitude = static_cast<int>(rng() % 17);  // 10^0 .. 10^16 units
    const double unitsCount = std::floor(std::ldexp(static_cast<double>(rng() >> 11), -53) * std::pow(10.0, magnitude));
    for (int decimals : {0, 4}) {
      double v = (unitsCount + 0.5) / std::pow(10.0, decimals);
      if (rng() & 1) v = -v;
      for (int step = 0; step < 40; ++step) v = std::nextafter(v, v > 0 ? 0.0 : -0.0);
      for (int step = 0; step < 80; ++step) {
        const std::string ours = decimals == 0 ? FormatFixed0(v) : FormatFixed4(v);
        ASSERT_EQ(OracleFixed(v, decimals), ours) << "value " << SeventeenDigitsOf(v) << "e" << DecimalExponentOf(v);
        ASSERT_EQ(decimals == 0 ? previous::Fixed0(v) : previous::Fixed4(v), ours) << "value " << std::hexfloat << v;
        v = std::nextafter(v, v > 0 ? kHuge : -kHuge);
      }
    }
  }
}

TEST(FormatProperty, FixedFollowsTheRuleEverywhere) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 200000; ++i) {
    const double v = RandomDouble(rng);
    ASSERT_EQ(OracleFixed(v, 4), FormatFixed4(v)) << "value " << SeventeenDigitsOf(v) << "e" << DecimalExponentOf(v);
    ASSERT_EQ(OracleFixed(v, 0), FormatFixed0(v)) << "value " << SeventeenDigitsOf(v) << "e" << DecimalExponentOf(v);
    ASSERT_EQ(previous::Fixed4(v), FormatFixed4(v)) << "value " << std::hexfloat << v;
    ASSERT_EQ(previous::Fixed0(v), FormatFixed0(v)) << "value " << std::hexfloat << v;
  }
}

TEST(FormatProperty, FixedAsBeforeAroundTheWritersLimits) {
  // Where the integer writer hands over: to zero units below 2^-15 ("%.4f") and 2^-11 ("%.f"), to
  // the digit path from 2^36; and the values every writer gets wrong first: zeros, subnormals,
  // the largest double, the non-finite ones. Each with its neighbours, both signs.
  using Lim = std::numeric_limits<double>;
  const double centres[] = {0.0,        Lim::denorm_min(), Lim::min(), std::ldexp(1.0, -16), std::ldexp(1.0, -15),
                            std::ldexp(1.0, -12), std::ldexp(1.0, -11), 0.00005, 0.5, 1.0, 9999.99995,
                            std::ldexp(1.0, 35), std::ldexp(1.0, 36), std::ldexp(1.0, 37), 68719476735.99995,
                            1e15, 1e16, 1e17, Lim::max(), Lim::infinity()};
  for (double centre : centres) {
    for (double sign : {1.0, -1.0}) {
      double v = sign * centre;
      for (int step = 0; step < 20; ++step) v = std::nextafter(v, sign * -kHuge);
      for (int step = 0; step < 41; ++step) {
        ASSERT_EQ(previous::Fixed4(v), FormatFixed4(v)) << "value " << std::hexfloat << v;
        ASSERT_EQ(previous::Fixed0(v), FormatFixed0(v)) << "value " << std::hexfloat << v;
        v = std::nextafter(v, sign * Lim::infinity());
      }
    }
  }
  const double nan = Lim::quiet_NaN();
  for (double v : {nan, -nan, Lim::signaling_NaN()}) {
    EXPECT_EQ(previous::Fixed4(v), FormatFixed4(v));
    EXPECT_EQ(previous::Fixed0(v), FormatFixed0(v));
  }
}

TEST(FormatProperty, FixedAsBeforeOnExactBinaryTies) {
  // A whole number plus an odd number of 32nds lies exactly on a half unit of the fourth decimal
  // (plus a half, of the units). Where the cut leaves the 17 digits, the library rounds such a tie
  // to even, and ours must follow those digits, not round the binary value away from zero.
  std::mt19937_64 rng(36);
  for (int bits = 0; bits <= 51; ++bits) {  // a half needs a bit below the units
    for (int i = 0; i < 200; ++i) {
      const double whole = std::ldexp(static_cast<double>(rng() >> 11), bits - 53) + std::ldexp(1.0, bits);
      const double sign = (rng() & 1) ? 1.0 : -1.0;
      const double half = sign * (std::floor(whole) + 0.5);
      ASSERT_EQ(OracleFixed(half, 0), FormatFixed0(half)) << "value " << std::hexfloat << half;
      ASSERT_EQ(previous::Fixed0(half), FormatFixed0(half)) << "value " << std::hexfloat << half;
      if (bits > 47) continue;  // no 32nds left in the double
      const double tie = sign * (std::floor(whole) + static_cast<double>(2 * (rng() % 16) + 1) / 32);
      ASSERT_EQ(OracleFixed(tie, 4), FormatFixed4(tie)) << "value " << std::hexfloat << tie;
      ASSERT_EQ(previous::Fixed4(tie), FormatFixed4(tie)) << "value " << std::hexfloat << tie;
    }
  }
}

TEST(FormatProperty, Shown15MatchesTheCLibraryOutsideTies) {
  std::mt19937_64 rng(20240601);
  int ties = 0;
  for (int i = 0; i < 200000; ++i) {
    const double v = RandomDouble(rng);
    const std::string ours = FormatShown15(v);
    if (TieAt(SeventeenDigitsOf(v), 15)) {
      ++ties;
      EXPECT_GE(std::fabs(TextToDouble(ours)), std::fabs(v)) << "tie value " << CShown15(v);
      continue;
    }
    ASSERT_EQ(CShown15(v), ours) << "value %.17g " << SeventeenDigitsOf(v);
    // Read back, it is the value rounded to 15 significant digits.
    ASSERT_EQ(std::strtod(CShown15(v).c_str(), nullptr), TextToDouble(ours)) << ours;
  }
  RecordProperty("ties", ties);
}

TEST(FormatProperty, Fixed4MatchesTheCLibraryOutsideTies) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-7, 11);  // at most 17 digits before the cut
  for (int i = 0; i < 200000; ++i) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    const std::string ours = FormatFixed4(v);
    const int keep = DecimalExponentOf(v) + 5;
    if (TieAt(SeventeenDigitsOf(v), keep)) continue;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    ASSERT_EQ(std::string(buf), ours) << "value " << SeventeenDigitsOf(v) << "e" << DecimalExponentOf(v);
  }
}

TEST(FormatProperty, Fixed4TiesOnShortDecimalsGoAwayFromZero) {
  // n + 0.00005 for whole n: the 17 digits end in an exact 5 at the cut for every such value.
  int ties = 0;
  for (int n = -2000; n <= 2000; ++n) {
    const double v = n + (n < 0 ? -0.00005 : 0.00005);
    if (!TieAt(SeventeenDigitsOf(v), DecimalExponentOf(v) + 5)) continue;
    ++ties;
    const double shown = TextToDouble(FormatFixed4(v));
    EXPECT_GT(std::fabs(shown), std::fabs(v)) << "value " << n << " + 0.00005: " << FormatFixed4(v);
  }
  EXPECT_GT(ties, 50);  // the sample really holds ties
}

}  // namespace
}  // namespace sorvane
