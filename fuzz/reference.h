#pragma once

// Slow, straightforward models of the number text rules, written apart from calc/ so the fuzz
// targets compare two independent readings of the same rules.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace ref {

inline bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
inline bool Digit(char c) { return c >= '0' && c <= '9'; }

// The double nearest to an unsigned decimal text in strtod's syntax: from_chars, and strtod (C
// locale) only to get the rounding of magnitudes from_chars reports as out of range.
inline double Nearest(const std::string& unsignedText) {
  double v = 0;
  const auto r = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), v);
  if (r.ec == std::errc::result_out_of_range) return std::strtod(unsignedText.c_str(), nullptr);
  if (r.ec != std::errc() || r.ptr != unsignedText.data() + unsignedText.size()) std::abort();
  return v;
}

// A cut-out number: sign and the unsigned text, exponent letter already spelled 'e'.
struct Prefix {
  bool negative = false;
  std::string body;
  std::size_t end = 0;  // where the number ends in the text read
};

// Lenient shape: [+-](d+[.d*]|.d+)([eEdD][+-]?d+)?
inline std::optional<Prefix> LenientPrefix(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && Space(t[i])) ++i;
  Prefix p;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) p.negative = t[i++] == '-';
  std::size_t intDigits = 0;
  while (i + intDigits < t.size() && Digit(t[i + intDigits])) ++intDigits;
  p.body.assign(t.substr(i, intDigits));
  i += intDigits;
  if (i < t.size() && t[i] == '.') {
    std::size_t frac = 0;
    while (i + 1 + frac < t.size() && Digit(t[i + 1 + frac])) ++frac;
    if (intDigits == 0 && frac == 0) return std::nullopt;
    p.body += '.';
    p.body.append(t.substr(i + 1, frac));
    i += 1 + frac;
  } else if (intDigits == 0) {
    return std::nullopt;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
    std::size_t n = 0;
    while (j + n < t.size() && Digit(t[j + n])) ++n;
    if (n > 0) p.body += exp + std::string(t.substr(j, n));
  }
  return p;
}

// Strict shape, within the first 399 bytes: [+-]d*[.d*] with at least one digit, then (only
// after a digit) [eE][+-]?d*, where an exponent without digits adds nothing.
inline std::optional<Prefix> StrictPrefix(std::string_view t, std::size_t limit = 399) {
  t = t.substr(0, limit);
  std::size_t i = 0;
  while (i < t.size() && Space(t[i])) ++i;
  Prefix p;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) p.negative = t[i++] == '-';
  std::size_t digits = 0;
  while (i < t.size() && Digit(t[i])) {
    p.body += t[i++];
    ++digits;
  }
  if (i < t.size() && t[i] == '.') {
    p.body += t[i++];
    while (i < t.size() && Digit(t[i])) {
      p.body += t[i++];
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  if (p.body == ".") return std::nullopt;
  if (p.body.back() == '.' && p.body.size() == 1) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
    std::size_t n = 0;
    while (j + n < t.size() && Digit(t[j + n])) ++n;
    if (n > 0) {
      p.body += exp + std::string(t.substr(j, n));
      i = j + n;
    }
  }
  p.end = i;
  // "5." and ".5" are both fine for from_chars; a leading "." needs a digit, which we have.
  return p;
}

// The whole reading's shape: the strict shape of the whole text with nothing but white space
// after it.
inline std::optional<Prefix> WholeNumber(std::string_view t) {
  auto p = StrictPrefix(t, t.size());
  if (!p) return p;
  for (std::size_t i = p->end; i < t.size(); ++i) {
    if (!Space(t[i])) return std::nullopt;
  }
  return p;
}

inline std::optional<std::int64_t> IntPrefix(std::string_view t);

// The whole int: blanks, [+-]d+, blanks, and nothing else; the (capped) value.
inline std::optional<std::int64_t> WholeInt(std::string_view t) {
  std::size_t b = 0, e = t.size();
  while (b < e && Space(t[b])) ++b;
  while (e > b && Space(t[e - 1])) --e;
  std::size_t i = b;
  if (i < e && (t[i] == '+' || t[i] == '-')) ++i;
  if (i == e) return std::nullopt;
  for (; i < e; ++i) {
    if (!Digit(t[i])) return std::nullopt;
  }
  return IntPrefix(t.substr(b, e - b));
}

inline double Value(const Prefix& p) {
  const double v = Nearest(p.body);
  return p.negative ? -v : v;
}

// [+-]d+ as an exact (capped) magnitude; nullopt without a digit.
inline std::optional<std::int64_t> IntPrefix(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && Space(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i >= t.size() || !Digit(t[i])) return std::nullopt;
  std::int64_t v = 0;
  for (; i < t.size() && Digit(t[i]); ++i) v = v > 100'000'000'000 ? v : v * 10 + (t[i] - '0');
  return negative ? -v : v;
}

// ---------------------------------------------------------------------------------------------
// Formats, by decimal string arithmetic on the 17 significant digits printf gives.

struct Decimal {
  bool negative = false;
  std::string digits;  // 17 digits, the first nonzero unless the value is zero
  int exp = 0;         // power of ten of digits[0]
};

inline Decimal Seventeen(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16e", std::fabs(v));
  Decimal d;
  d.negative = std::signbit(v);
  d.digits = std::string(1, buf[0]) + std::string(buf + 2, 16);
  d.exp = std::atoi(std::strchr(buf, 'e') + 1);
  return d;
}

// Digit of the 17-digit value at power of ten `pos` (zeros outside).
inline int DigitAt(const Decimal& d, int pos) {
  const int i = d.exp - pos;
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] - '0' : 0;
}

// Fixed point with `decimals` decimals: the digits from the top down to 10^-decimals, raised by
// one unit when the digit at 10^-(decimals+1) is 5 or more.
inline std::string Fixed(double v, int decimals) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  const Decimal d = Seventeen(v);
  const int top = std::max(d.exp, 0);
  std::string n;  // digits from 10^top to 10^-decimals
  for (int pos = top; pos >= -decimals; --pos) n += static_cast<char>('0' + (v == 0 ? 0 : DigitAt(d, pos)));
  if (v != 0 && DigitAt(d, -decimals - 1) >= 5) {
    int i = static_cast<int>(n.size()) - 1;
    while (i >= 0 && n[static_cast<std::size_t>(i)] == '9') n[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) n.insert(n.begin(), '1');
    else ++n[static_cast<std::size_t>(i)];
  }
  // Leading zeros of the integer part go, one stays.
  const std::size_t intLen = n.size() - static_cast<std::size_t>(decimals);
  std::size_t skip = 0;
  while (skip + 1 < intLen && n[skip] == '0') ++skip;
  std::string out = d.negative ? "-" : "";
  out += n.substr(skip, intLen - skip);
  if (decimals > 0) out += "." + n.substr(intLen);
  return out;
}

// 15 significant digits (away from zero on the 16th of the 17), as "%.15g" lays them out.
struct Rounded15 {
  bool negative = false;
  std::string digits;  // 15 digits
  int exp = 0;
};

inline Rounded15 Round15(double v) {
  const Decimal d = Seventeen(v);
  Rounded15 r{d.negative, d.digits.substr(0, 15), d.exp};
  if (d.digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') r.digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      r.digits = "1" + r.digits.substr(0, 14);
      ++r.exp;
    } else {
      ++r.digits[static_cast<std::size_t>(i)];
    }
  }
  return r;
}

// The double nearest to the 15-digit decimal.
inline double Round15Value(double v) {
  if (!std::isfinite(v) || v == 0) return v;
  const Rounded15 r = Round15(v);
  const double m = Nearest(r.digits.substr(0, 1) + "." + r.digits.substr(1) + "e" + std::to_string(r.exp));
  return r.negative ? -m : m;
}

inline std::string Shown15(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  const Rounded15 r = Round15(v);
  std::string digits = r.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = r.negative ? "-" : "";
  if (r.exp < -4 || r.exp >= 15) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%03d", r.exp < 0 ? '-' : '+', std::abs(r.exp));
    out += e;
  } else if (r.exp < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-r.exp - 1), '0') + digits;
  } else {
    const std::size_t intLen = static_cast<std::size_t>(r.exp) + 1;
    if (digits.size() <= intLen) {
      out += digits + std::string(intLen - digits.size(), '0');
    } else {
      out += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  }
  return out;
}

// "-?d+.dddd" (or d+ without decimals), or one of the non-finite spellings.
inline bool FixedAlphabet(std::string_view s, int decimals) {
  if (s == "inf" || s == "-inf" || s == "nan") return true;
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t intDigits = 0;
  while (i < s.size() && Digit(s[i])) ++i, ++intDigits;
  if (intDigits == 0) return false;
  if (decimals == 0) return i == s.size();
  if (i >= s.size() || s[i] != '.') return false;
  ++i;
  std::size_t frac = 0;
  while (i < s.size() && Digit(s[i])) ++i, ++frac;
  return i == s.size() && frac == static_cast<std::size_t>(decimals);
}

inline bool Shown15Alphabet(std::string_view s) {
  if (s == "inf" || s == "-inf" || s == "nan") return true;
  for (char c : s) {
    if (!Digit(c) && c != '-' && c != '.' && c != 'e' && c != '+') return false;
  }
  return !s.empty();
}

}  // namespace ref
