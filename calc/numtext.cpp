#include "calc/numtext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace sorvane {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipSpace(const char* p, const char* end) {
  while (p != end && IsSpace(*p)) ++p;
  return p;
}

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p)) ++p;
  return p;
}

// A number-shaped text already cut out by one of the readings: mantissa digits with an optional
// point, and an optional exponent (letter, optional sign, at least one digit).
struct NumberShape {
  bool negative = false;
  const char* mantissa = nullptr;  // first digit or point
  const char* mantissaEnd = nullptr;
  const char* exponent = nullptr;  // the exponent letter, or nullptr when there is none
  const char* exponentEnd = nullptr;
};

// Power of ten of the first nonzero digit plus the written exponent; only its sign is used, to
// tell an overflow from an underflow when from_chars reports the value out of range.
std::int64_t RoughDecimalExponent(const NumberShape& s) {
  std::int64_t leading = 0;
  bool found = false;
  bool afterPoint = false;
  std::int64_t intDigits = 0;  // integer digits from the first nonzero one
  for (const char* p = s.mantissa; p != s.mantissaEnd; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    if (!afterPoint) {
      if (found || *p != '0') {
        found = true;
        ++intDigits;
      }
    } else if (!found) {
      --leading;
      if (*p != '0') {
        found = true;
        break;
      }
    }
  }
  std::int64_t magnitude = intDigits > 0 ? intDigits - 1 : leading;
  std::int64_t exp = 0;
  if (s.exponent != nullptr) {
    const char* p = s.exponent + 1;
    bool negExp = false;
    if (*p == '+' || *p == '-') negExp = *p++ == '-';
    for (; p != s.exponentEnd; ++p) {
      if (exp < 1'000'000'000'000) exp = exp * 10 + (*p - '0');  // saturate; only the sign matters
    }
    if (negExp) exp = -exp;
  }
  return magnitude + exp;
}

double ConvertShape(const NumberShape& s) {
  const char* end = s.exponent != nullptr ? s.exponentEnd : s.mantissaEnd;
  double value = 0;
  std::from_chars_result r{};
  if (s.exponent != nullptr && (*s.exponent == 'd' || *s.exponent == 'D')) {
    std::string copy(s.mantissa, end);
    copy[static_cast<std::size_t>(s.exponent - s.mantissa)] = 'e';
    r = std::from_chars(copy.data(), copy.data() + copy.size(), value, std::chars_format::general);
  } else {
    r = std::from_chars(s.mantissa, end, value, std::chars_format::general);
  }
  if (r.ec == std::errc::result_out_of_range) {
    value = RoughDecimalExponent(s) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc()) {
    value = 0;  // cannot happen for a checked shape; keep the reading total anyway
  }
  return s.negative ? -value : value;
}

// The longest number-shaped prefix at p: an optional sign, then digits with an optional point and
// fraction, or a point and at least one digit; then, where at least one digit follows, an
// exponent letter out of `letters` with an optional sign. (Digits, point, digits with at least one
// digit in all is the same shape.) False when no mantissa digit was found.
bool ScanNumber(const char* p, const char* end, std::string_view letters, NumberShape& s) {
  if (p != end && (*p == '+' || *p == '-')) s.negative = *p++ == '-';
  s.mantissa = p;
  const char* intEnd = SkipDigits(p, end);
  bool digits = intEnd != p;
  p = intEnd;
  if (p != end && *p == '.') {
    const char* fracEnd = SkipDigits(p + 1, end);
    digits = digits || fracEnd != p + 1;
    if (digits) p = fracEnd;
  }
  if (!digits) return false;
  s.mantissaEnd = p;
  if (p != end && letters.find(*p) != std::string_view::npos) {
    const char* q = p + 1;
    if (q != end && (*q == '+' || *q == '-')) ++q;
    const char* expEnd = SkipDigits(q, end);
    // A letter (and sign) with no digit after it adds nothing: "2e+" reads as 2.
    if (expEnd != q) {
      s.exponent = p;
      s.exponentEnd = expEnd;
    }
  }
  return true;
}

// Reads an optional sign and decimal digits into a 64-bit value that stops growing past the
// 32-bit range. Returns false when no digit follows the sign.
bool ReadIntDigits(const char* p, const char* end, std::int64_t& out) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || !IsDigit(*p)) return false;
  constexpr std::int64_t kCap = std::int64_t{1} << 32;
  std::int64_t v = 0;
  for (; p != end && IsDigit(*p); ++p) {
    if (v < kCap) v = v * 10 + (*p - '0');
  }
  out = negative ? -v : v;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Digit generation

// 17 significant digits of a finite value: digit i stands for 10^(exp - i), so exp is the power
// of ten of the first digit. count is how many digits are kept; a zero keeps none.
struct Digits {
  std::array<char, 17> d{};
  int count = 17;
  int exp = 0;
  bool negative = false;
};

Digits SeventeenDigits(double value) {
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
void CutDigits(Digits& g, int keep) {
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
char* WriteNonFinite(char* buf, double value) {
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
static_assert(kFixedBuffer == kFixed4MaxChars);

constexpr std::array<std::uint64_t, kMaxDecimals + 1> kPow5{1, 5, 25, 125, 625};

// "00" to "99", two digits per entry.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The fixed form of a count of 10^(-Decimals) units: the whole part, then the point and exactly
// Decimals digits.
template <int Decimals>
char* WriteUnits(char* p, std::uint64_t units) {
  constexpr std::uint64_t kScale = kPow10[Decimals];
  p = std::to_chars(p, p + 20, units / kScale).ptr;
  if constexpr (Decimals > 0) {
    *p++ = '.';
    static_assert(Decimals % 2 == 0, "decimals go in pairs");
    auto fraction = static_cast<std::uint32_t>(units % kScale);
    for (int i = Decimals / 2 - 1; i >= 0; --i) {
      std::memcpy(p + 2 * i, &kDigitPairs[(fraction % 100) * 2], 2);
      fraction /= 100;
    }
    p += Decimals;
  }
  return p;
}

// The common case, by integer arithmetic on the binary value; nullptr for the digit path (and for
// infinities and NaN).
//
// value = m·2^e exactly, so value·10^D = (m·5^D)·2^(e+D): an integer below 2^63 shifted right,
// whose whole part and remainder are exact. Below 2^36 the cut falls inside the 17 digits and
// every half unit at the cut lies on their grid (steps of 10^(exp-16), at most |value|·1e-16), so
// rounding the 17 digits and rounding the binary value, both half away from zero, give the same
// count. They part only just below a half unit, within half a grid step, where the 17 digits may
// have been rounded up onto the half: that narrow zone goes to the digit path.
template <int Decimals>
char* WriteFixedCommon(char* buf, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>(bits >> 52 & 0x7ff);
  std::uint64_t units = 0;
  // Below 2^(-11-D) the scaled value is under 0.31, nowhere near a half unit: zero units.
  if (biased >= 1012 - Decimals) {
    if (biased >= 1023 + 36) return nullptr;
    const std::uint64_t scaled = ((bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52) * kPow5[Decimals];
    const int shift = 1075 - biased - Decimals;  // 13..63
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    units = scaled >> shift;
    if (rest >= half) {
      ++units;
    } else if (half - rest <= (scaled >> 52) + 1) {
      // Within 2^-52 of the scaled value below a half unit: more than the 17 digits' half step.
      return nullptr;
    }
  }
  char* p = buf;
  if (bits >> 63) *p++ = '-';
  return WriteUnits<Decimals>(p, units);
}

// Fixed point with Decimals (0..4) decimals, never an exponent; a minus on every negative value.
template <int Decimals>
char* WriteFixed(char* buf, double value) {
  static_assert(Decimals >= 0 && Decimals <= kMaxDecimals);
  if (char* common = WriteFixedCommon<Decimals>(buf, value)) return common;
  if (!std::isfinite(value)) return WriteNonFinite(buf, value);
  // Large magnitudes, and values just below a half unit: the two steps as the rule states them.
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

}  // namespace

double TextToDouble(std::string_view text) {
  const char* end = text.data() + text.size();
  NumberShape s;
  return ScanNumber(SkipSpace(text.data(), end), end, "eEdD", s) ? ConvertShape(s) : 0;
}

int TextToInt(std::string_view text) {
  const char* end = text.data() + text.size();
  const char* p = SkipSpace(text.data(), end);
  std::int64_t v = 0;
  if (!ReadIntDigits(p, end, v)) return 0;
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

std::optional<double> StrictTextToDouble(std::string_view text) {
  text = text.substr(0, 399);
  const char* end = text.data() + text.size();
  NumberShape s;
  // d and D are no exponent letters here, and a text without a digit is a rejection, not 0.
  if (!ScanNumber(SkipSpace(text.data(), end), end, "eE", s)) return std::nullopt;
  return ConvertShape(s);
}

std::optional<int> StrictTextToInt(std::string_view text) {
  text = text.substr(0, 63);
  const char* end = text.data() + text.size();
  const char* p = SkipSpace(text.data(), end);
  std::int64_t v = 0;
  if (!ReadIntDigits(p, end, v)) return std::nullopt;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<double> WholeTextToDouble(std::string_view text) {
  const char* end = text.data() + text.size();
  NumberShape s;
  if (!ScanNumber(SkipSpace(text.data(), end), end, "eE", s)) return std::nullopt;
  const char* after = s.exponent != nullptr ? s.exponentEnd : s.mantissaEnd;
  if (SkipSpace(after, end) != end) return std::nullopt;
  return ConvertShape(s);
}

std::optional<int> WholeTextToInt(std::string_view text) {
  const char* end = text.data() + text.size();
  const char* p = SkipSpace(text.data(), end);
  const char* q = p;
  if (q != end && (*q == '+' || *q == '-')) ++q;
  q = SkipDigits(q, end);
  if (SkipSpace(q, end) != end) return std::nullopt;
  std::int64_t v = 0;
  if (!ReadIntDigits(p, q, v)) return std::nullopt;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(v);
}

std::string FormatFixed4(double value) {
  char buf[kFixedBuffer];
  return std::string(buf, WriteFixed<4>(buf, value));
}

void AppendFixed4(std::string& out, double value) {
  char buf[kFixedBuffer];
  out.append(buf, WriteFixed<4>(buf, value));
}

char* WriteFixed4(char* out, double value) { return WriteFixed<4>(out, value); }

std::string FormatFixed0(double value) {
  char buf[kFixedBuffer];
  return std::string(buf, WriteFixed<0>(buf, value));
}

std::string FormatShown15(double value) {
  char buf[32];
  if (!std::isfinite(value)) return std::string(buf, WriteNonFinite(buf, value));
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  Digits g = SeventeenDigits(value);
  CutDigits(g, 15);
  // Trailing zeros never show, in either form.
  while (g.count > 1 && g.d[static_cast<std::size_t>(g.count - 1)] == '0') --g.count;
  char* p = buf;
  if (g.negative) *p++ = '-';
  const int e = g.exp;
  if (e < -4 || e >= 15) {
    *p++ = g.d[0];
    if (g.count > 1) {
      *p++ = '.';
      for (int i = 1; i < g.count; ++i) *p++ = g.d[static_cast<std::size_t>(i)];
    }
    *p++ = 'e';
    *p++ = e < 0 ? '-' : '+';
    const int a = e < 0 ? -e : e;  // at most 324
    *p++ = static_cast<char>('0' + a / 100);
    *p++ = static_cast<char>('0' + a / 10 % 10);
    *p++ = static_cast<char>('0' + a % 10);
  } else if (e < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = -1; i > e; --i) *p++ = '0';
    for (int i = 0; i < g.count; ++i) *p++ = g.d[static_cast<std::size_t>(i)];
  } else {
    // e + 1 integer digits, then whatever significant digits remain.
    for (int i = 0; i <= e; ++i) *p++ = i < g.count ? g.d[static_cast<std::size_t>(i)] : '0';
    if (g.count > e + 1) {
      *p++ = '.';
      for (int i = e + 1; i < g.count; ++i) *p++ = g.d[static_cast<std::size_t>(i)];
    }
  }
  return std::string(buf, p);
}

std::string FormatInt(int value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

char* WriteShortest(char* p, double value) {
  if (std::isnan(value)) {
    std::memcpy(p, "nan", 3);
    return p + 3;
  }
  // The longest shortest form, "-2.2250738585072014e-308", is 24 characters.
  return std::to_chars(p, p + kShortestMax, value).ptr;
}

char* WriteInteger(char* p, std::int64_t value) { return std::to_chars(p, p + 20, value).ptr; }

void AppendShortest(std::string& out, double value) {
  char buf[kShortestMax];
  out.append(buf, static_cast<std::size_t>(WriteShortest(buf, value) - buf));
}

void AppendInteger(std::string& out, std::int64_t value) {
  char buf[20];
  out.append(buf, static_cast<std::size_t>(WriteInteger(buf, value) - buf));
}

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<int>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace sorvane
