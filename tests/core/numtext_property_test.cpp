// Our formats against the C library's on many random doubles. The C library rounds the exact
// binary value with ties to even; ours rounds the 17-digit decimal with ties away from zero. The
// two agree except where the 17 digits show an exact tie at the cut, so those values are checked
// on their own: they must round away from zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "calc/numtext.h"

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
