#pragma once

// Numbers as the machine formats (CSV, JSON) write them.

#include <cstdint>
#include <string>

namespace sorvane::cli {

// The shortest text that reads back as the same double (std::to_chars), so a script gets every
// bit of the core's value. Non-finite values are written inf, -inf and nan (the sign of a NaN is
// dropped).
void AppendShortest(std::string& out, double value);
// The same text written at p; needs kShortestMax bytes. Returns the end of the text.
inline constexpr int kShortestMax = 32;
char* WriteShortest(char* p, double value);

// Decimal integer.
void AppendInteger(std::string& out, std::int64_t value);
// The same text written at p; needs 20 bytes. Returns the end of the text.
char* WriteInteger(char* p, std::int64_t value);

}  // namespace sorvane::cli
