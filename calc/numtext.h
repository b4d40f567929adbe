#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// Lenient readings: never reject. Leading white space (space, \t..\r) is skipped, the longest
// number-shaped prefix is taken, the rest ignored; no prefix reads as 0.
// Double: [+-](digits[.digits]|.digits)([eEdD][+-]digits); beyond the largest double: ±inf.
double TextToDouble(std::string_view text);
// Int: [+-]digits, saturating at the 32-bit limits.
int TextToInt(std::string_view text);

// Strict readings of the field exchange; std::nullopt means "rejected".
// Double: at most the first 399 bytes; [+-]digits*[.digits*] and, once a digit was seen,
// [eE][+-]digits*; no digit at all is a rejection. d/D is no exponent letter here.
std::optional<double> StrictTextToDouble(std::string_view text);
// Int: at most the first 63 bytes; [+-]digits+. A value outside the 32-bit range is rejected.
std::optional<int> StrictTextToInt(std::string_view text);

// Whole readings, for values that must be one number and nothing else (a command line's option
// values): the strict reading's shape and value, of the whole text, with white space allowed
// around the number and nothing else; no cut at 399 or 63 bytes. "12.5kg", "1d3", "2e" and
// "1 2" are rejections; so, for the int, is anything with a point or an exponent.
std::optional<double> WholeTextToDouble(std::string_view text);
std::optional<int> WholeTextToInt(std::string_view text);

// "%.4f": fixed point, four decimals, ties away from zero, "-" on every negative value (also -0.0000).
std::string FormatFixed4(double value);
// The same text appended to out, for callers that build a longer text.
void AppendFixed4(std::string& out, double value);
// The longest "%.4f" text: a sign, 309 integer digits, the point and four decimals.
inline constexpr std::size_t kFixed4MaxChars = 1 + 309 + 1 + 4;
// The same text written at out, which has room for kFixed4MaxChars; returns the end of the text.
char* WriteFixed4(char* out, double value);
// "%.f": fixed point, no decimals, no point; ties away from zero; "-0" for a negative that rounds to 0.
std::string FormatFixed0(double value);
// "%.15g" as the boxes show a double: 15 significant digits, scientific with a signed exponent of at
// least three digits when the exponent is < -4 or >= 15, trailing zeros removed; "-0" for -0.
std::string FormatShown15(double value);
// "%d".
std::string FormatInt(int value);

// Machine forms, for CSV, JSON and the clipboard. The shortest text that reads back as the same
// double (std::to_chars), so a script gets every bit of the core's value; non-finite values are
// written inf, -inf and nan (the sign of a NaN is dropped).
void AppendShortest(std::string& out, double value);
// The same text written at p; needs kShortestMax bytes. Returns the end of the text.
inline constexpr int kShortestMax = 32;
char* WriteShortest(char* p, double value);
// Decimal integer.
void AppendInteger(std::string& out, std::int64_t value);
// The same text written at p; needs 20 bytes. Returns the end of the text.
char* WriteInteger(char* p, std::int64_t value);

// Non-finite values are spelled "inf", "-inf" and "nan" by every format above.

// A double stored into an int: truncation toward zero, saturating at the 32-bit limits, NaN gives 0.
int TruncateToInt(double value);

}  // namespace sorvane
