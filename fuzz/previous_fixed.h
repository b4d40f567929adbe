#pragma once

// "%.4f" and "%.f" as calc/ wrote them before the integer writer, kept word for word as a second
// implementation to hold the product's text to: the library's correctly rounded fixed form away
// from the ties, and the 17-digit two-step rounding near them. Used by the fuzz target and the
// property tests only.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace previous {

// 17 significant digits of a finite value: digit i stands for 10^(exp - i), so exp is the power
// of ten of the first digit. count is how many digits are kept; a zero keeps none.
struct Digits {
  std::array<char, 17> d{};
  int count = 17;
  int exp = 0;
  bool negative = false;
};

inline Digits SeventeenDigits(double value) {
  Digits out;
  out.negative = std::signbit(value);
  // "d.dddddddddddddddde±XX[X]", correctly rounded by the library.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
  out.d[0] = buf[0];
  std::memcpy(out.d.data() + 1, buf + 2, 16);
  const char* p = buf + 19;  // past the 'e'
  const bool negExp = *p++ == '-';
  int e = 0;
  for (; p != r.ptr; ++p) e = e * 10 + (*p - '0');
  out.exp = negExp ? -e : e;
  if (value == 0) out.count = 0;
  return out;
}

// Keeps the first `keep` digits, raising them by one unit in the last place, away from zero, when
// the first dropped digit is 5 or more. With keep == 0 only that carry can leave a digit (a 1 one
// place left of the first); with keep < 0 nothing is left.
inline void CutDigits(Digits& g, int keep) {
  if (keep >= g.count) return;
  if (keep < 0) {
    g.count = 0;
    return;
  }
  const bool up = g.d[static_cast<std::size_t>(keep)] >= '5';
  g.count = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && g.d[static_cast<std::size_t>(i)] == '9') --i;
  if (i >= 0) {
    ++g.d[static_cast<std::size_t>(i)];
    g.count = i + 1;  // the nines after it became zeros, which are implied
    return;
  }
  // Every kept digit was a 9 (or none was kept): 1 followed by zeros, one place further left.
  g.d[0] = '1';
  g.count = 1;
  ++g.exp;
}

// Writes "nan", "inf" or "-inf"; buf needs 4 bytes.
inline char* WriteNonFinite(char* buf, double value) {
  const char* text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
  const std::size_t n = std::strlen(text);
  std::memcpy(buf, text, n);
  return buf + n;
}

constexpr std::array<std::uint64_t, 18> kPow10 = [] {
  std::array<std::uint64_t, 18> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Room for a sign, 309 integer digits, the point and the decimals.
constexpr int kMaxDecimals = 4;
constexpr std::size_t kFixedBuffer = 1 + 309 + 1 + kMaxDecimals;

// The two-step rounding differs from rounding the exact binary value only where the 17 digits
// show an exact tie at the cut, and such a value lies within a few units of 1e-16 (relative) of a
// half unit. Away from that zone, and while the cut falls inside the 17 digits, the library's own
// correctly rounded fixed form is the same text and cheaper to get. Returns nullptr when the value
// needs the two-step path.
template <int Decimals>
char* WriteFixedFast(char* buf, double value) {
  constexpr auto kScale = static_cast<double>(kPow10[Decimals]);
  const double x = std::fabs(value) * kScale;  // below 1e15, so x - floor(x) is exact
  if (!(x < 1e15)) return nullptr;
  const double distance = std::fabs((x - std::floor(x)) - 0.5);
  // The tie zone is at most 0.51e-16·x wide and the product errs by 1.12e-16·x at most.
  if (distance <= x * 1e-15) return nullptr;
  return std::to_chars(buf, buf + kFixedBuffer, value, std::chars_format::fixed, Decimals).ptr;
}

// Fixed point with Decimals (0..4) decimals, never an exponent; a minus on every negative value.
template <int Decimals>
char* WriteFixed(char* buf, double value) {
  static_assert(Decimals >= 0 && Decimals <= kMaxDecimals);
  if (!std::isfinite(value)) return WriteNonFinite(buf, value);
  if (char* fast = WriteFixedFast<Decimals>(buf, value)) return fast;
  Digits g = SeventeenDigits(value);
  // The last kept digit stands for 10^(-Decimals); beyond the 17 digits there are only zeros.
  CutDigits(g, g.exp + Decimals + 1);
  // Positions from 10^top down to 10^(-Decimals); a kept digit i stands for 10^(exp - i).
  const int top = g.count > 0 && g.exp > 0 ? g.exp : 0;
  char* p = buf;
  if (g.negative) *p++ = '-';
  for (int pos = top; pos >= -Decimals; --pos) {
    if (pos == -1) *p++ = '.';
    const int i = g.exp - pos;
    *p++ = i >= 0 && i < g.count ? g.d[static_cast<std::size_t>(i)] : '0';
  }
  return p;
}

inline std::string Fixed4(double value) {
  char buf[kFixedBuffer];
  return std::string(buf, WriteFixed<4>(buf, value));
}

inline std::string Fixed0(double value) {
  char buf[kFixedBuffer];
  return std::string(buf, WriteFixed<0>(buf, value));
}

}  // namespace previous
