#include "calc/numtext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// Up to 17 significant digits of a finite value; value = 0.d1d2... × 10^(exp + 1), that is,
// exp is the power of ten of the first digit. Zero has one digit '0' and exp 0.
struct Digits {
  std::array<char, 18> d{};
  int count = 0;
  int exp = 0;
  bool negative = false;
};

Digits SeventeenDigits(double value) {
  Digits out;
  out.negative = std::signbit(value);
  // "d.dddddddddddddddde±XXX": correctly rounded by the library.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
  const char* p = buf;
  out.d[0] = *p++;
  ++p;  // point
  for (int i = 1; i < 17; ++i) out.d[static_cast<std::size_t>(i)] = *p++;
  out.count = 17;
  ++p;  // 'e'
  bool negExp = *p++ == '-';
  int e = 0;
  for (; p != r.ptr; ++p) e = e * 10 + (*p - '0');
  out.exp = negExp ? -e : e;
  return out;
}

// Keeps the first `keep` digits, rounding half away from zero on the first dropped digit.
// keep may be <= 0: then every digit goes; the value rounds up to one unit at the cut only when
// keep == 0 and the first digit is 5 or more. The result may have count 0 (a zero).
void CutDigits(Digits& g, int keep) {
  if (keep >= g.count) return;
  if (keep < 0) {
    g.count = 0;
    return;
  }
  bool up = g.d[static_cast<std::size_t>(keep)] >= '5';
  g.count = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && g.d[static_cast<std::size_t>(i)] == '9') {
    g.d[static_cast<std::size_t>(i)] = '0';
    --i;
  }
  if (i >= 0) {
    ++g.d[static_cast<std::size_t>(i)];
    return;
  }
  // Every kept digit was 9 (or none was kept): the value becomes 1 followed by zeros.
  g.d[0] = '1';
  for (int j = 1; j <= keep && j < 18; ++j) g.d[static_cast<std::size_t>(j)] = '0';
  g.count = keep + 1 <= 17 ? keep + 1 : 17;
  ++g.exp;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

// Fixed point with `decimals` decimals, never an exponent; a minus on every negative value.
std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  Digits g = SeventeenDigits(value);
  if (value == 0) g.count = 0;
  // Digit i stands for 10^(exp - i); the last kept one is 10^(-decimals).
  CutDigits(g, g.exp + decimals + 1);
  // The rounded value in units of 10^(-decimals): the kept digits, then zeros up to the unit.
  // Each kept digit i sits at position (exp + decimals - i) counting from the unit digit.
  int units = g.count > 0 ? g.exp + decimals + 1 : 0;  // length of the unit count's digit string
  std::string out;
  int width = units > decimals + 1 ? units : decimals + 1;
  out.reserve(static_cast<std::size_t>(width) + 2);
  if (g.negative) out.push_back('-');
  int intLen = width - decimals;
  for (int pos = 0; pos < width; ++pos) {
    if (pos == intLen) out.push_back('.');
    // Digit index within the kept digits, once the left padding of zeros is passed.
    int idx = pos - (width - units);
    out.push_back(idx >= 0 && idx < g.count ? g.d[static_cast<std::size_t>(idx)] : '0');
  }
  return out;
}

}  // namespace

double TextToDouble(std::string_view text) {
  const char* p = SkipSpace(text.data(), text.data() + text.size());
  const char* end = text.data() + text.size();
  NumberShape s;
  if (p != end && (*p == '+' || *p == '-')) s.negative = *p++ == '-';
  s.mantissa = p;
  const char* intEnd = SkipDigits(p, end);
  bool digits = intEnd != p;
  p = intEnd;
  if (p != end && *p == '.') {
    const char* fracEnd = SkipDigits(p + 1, end);
    if (digits || fracEnd != p + 1) {
      digits = true;
      p = fracEnd;
    }
  }
  if (!digits) return 0;
  s.mantissaEnd = p;
  if (p != end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    const char* q = p + 1;
    if (q != end && (*q == '+' || *q == '-')) ++q;
    const char* expEnd = SkipDigits(q, end);
    if (expEnd != q) {
      s.exponent = p;
      s.exponentEnd = expEnd;
    }
  }
  return ConvertShape(s);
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
  const char* p = SkipSpace(text.data(), end);
  NumberShape s;
  if (p != end && (*p == '+' || *p == '-')) s.negative = *p++ == '-';
  s.mantissa = p;
  const char* intEnd = SkipDigits(p, end);
  bool digits = intEnd != p;
  p = intEnd;
  if (p != end && *p == '.') {
    const char* fracEnd = SkipDigits(p + 1, end);
    digits = digits || fracEnd != p + 1;
    p = fracEnd;
  }
  if (!digits) return std::nullopt;
  s.mantissaEnd = p;
  if (p != end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != end && (*q == '+' || *q == '-')) ++q;
    const char* expEnd = SkipDigits(q, end);
    // A letter (and sign) with no digit after it adds nothing: "2e+" reads as 2.
    if (expEnd != q) {
      s.exponent = p;
      s.exponentEnd = expEnd;
    }
  }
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

std::string FormatFixed4(double value) { return FormatFixed(value, 4); }

std::string FormatFixed0(double value) { return FormatFixed(value, 0); }

std::string FormatShown15(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  Digits g = SeventeenDigits(value);
  CutDigits(g, 15);
  // Trailing zeros never show, in either form.
  while (g.count > 1 && g.d[static_cast<std::size_t>(g.count - 1)] == '0') --g.count;
  std::string out;
  out.reserve(24);
  if (g.negative) out.push_back('-');
  const int e = g.exp;
  if (e < -4 || e >= 15) {
    out.push_back(g.d[0]);
    if (g.count > 1) {
      out.push_back('.');
      out.append(g.d.data() + 1, static_cast<std::size_t>(g.count - 1));
    }
    out.push_back('e');
    out.push_back(e < 0 ? '-' : '+');
    int a = e < 0 ? -e : e;
    char buf[8];
    auto r = std::to_chars(buf, buf + sizeof buf, a);
    for (auto n = r.ptr - buf; n < 3; ++n) out.push_back('0');
    out.append(buf, r.ptr);
    return out;
  }
  if (e < 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out.append(g.d.data(), static_cast<std::size_t>(g.count));
    return out;
  }
  // 0 <= e <= 14: e + 1 integer digits, then whatever significant digits remain.
  for (int i = 0; i <= e; ++i) out.push_back(i < g.count ? g.d[static_cast<std::size_t>(i)] : '0');
  if (g.count > e + 1) {
    out.push_back('.');
    out.append(g.d.data() + e + 1, static_cast<std::size_t>(g.count - e - 1));
  }
  return out;
}

std::string FormatInt(int value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<int>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace sorvane
