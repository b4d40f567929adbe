/*
 * Turns doubles and integers into text with std::to_chars, either into a caller's buffer or,
 * through a local one, onto a string.
 */
#include "cli/figures.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace sorvane::cli {

char* WriteShortest(char* p, double value) {
  if (std::isnan(value)) {
    std::memcpy(p, "nan", 3);
    return p + 3;
  }
  // The longest shortest form, "-2.2250738585072014e-308", is 24 characters.
  return std::to_chars(p, p + kShortestMax, value).ptr;
}

// The longest value, -9223372036854775808, fills all 20 bytes; no terminator is written, so
// callers rely on the returned end.
char* WriteInteger(char* p, std::int64_t value) { return std::to_chars(p, p + 20, value).ptr; }

void AppendShortest(std::string& out, double value) {
  char buf[kShortestMax];
  out.append(buf, static_cast<std::size_t>(WriteShortest(buf, value) - buf));
}

void AppendInteger(std::string& out, std::int64_t value) {
  char buf[20];
  out.append(buf, static_cast<std::size_t>(WriteInteger(buf, value) - buf));
}

}  // namespace sorvane::cli
