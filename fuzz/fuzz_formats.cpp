// The three number formats on arbitrary doubles: the exact text of the reference, the format's
// alphabet, and the read-back properties.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "calc/numtext.h"
#include "fuzz/check.h"
#include "fuzz/previous_fixed.h"
#include "fuzz/reference.h"

namespace {

void CheckValue(double v) {
  const std::string f4 = sorvane::FormatFixed4(v);
  FUZZ_CHECK(ref::FixedAlphabet(f4, 4), "FormatFixed4(%a) = \"%s\"", v, f4.c_str());
  const std::string want4 = ref::Fixed(v, 4);
  FUZZ_CHECK(f4 == want4, "FormatFixed4(%.17g) = \"%s\", want \"%s\"", v, f4.c_str(), want4.c_str());
  // The integer writer against the formatter it replaced, byte for byte.
  const std::string before4 = previous::Fixed4(v);
  FUZZ_CHECK(f4 == before4, "FormatFixed4(%a) = \"%s\", before \"%s\"", v, f4.c_str(), before4.c_str());
  std::string appended = "x";
  sorvane::AppendFixed4(appended, v);
  FUZZ_CHECK(appended == "x" + f4, "AppendFixed4(%.17g) = \"%s\"", v, appended.c_str());
  char written[sorvane::kFixed4MaxChars];
  const std::string_view direct(written, static_cast<std::size_t>(sorvane::WriteFixed4(written, v) - written));
  FUZZ_CHECK(direct == f4, "WriteFixed4(%.17g) = \"%.*s\"", v, static_cast<int>(direct.size()), direct.data());
  FUZZ_CHECK((f4[0] == '-') == (std::signbit(v) && !std::isnan(v)), "sign of FormatFixed4(%.17g) = \"%s\"", v,
             f4.c_str());
  if (std::isfinite(v)) {
    // Half a unit in the fourth decimal, plus what the 17 digits and the read-back may add.
    const double back = sorvane::TextToDouble(f4);
    const double allowed = 0.00005 * (1 + 1e-12) + std::fabs(v) * 3e-16;
    FUZZ_CHECK(std::fabs(back - v) <= allowed, "FormatFixed4(%.17g) = \"%s\" reads back as %.17g", v, f4.c_str(),
               back);
  }

  const std::string f0 = sorvane::FormatFixed0(v);
  FUZZ_CHECK(ref::FixedAlphabet(f0, 0), "FormatFixed0(%a) = \"%s\"", v, f0.c_str());
  const std::string want0 = ref::Fixed(v, 0);
  FUZZ_CHECK(f0 == want0, "FormatFixed0(%.17g) = \"%s\", want \"%s\"", v, f0.c_str(), want0.c_str());
  const std::string before0 = previous::Fixed0(v);
  FUZZ_CHECK(f0 == before0, "FormatFixed0(%a) = \"%s\", before \"%s\"", v, f0.c_str(), before0.c_str());

  const std::string s15 = sorvane::FormatShown15(v);
  FUZZ_CHECK(ref::Shown15Alphabet(s15), "FormatShown15(%a) = \"%s\"", v, s15.c_str());
  const std::string want15 = ref::Shown15(v);
  FUZZ_CHECK(s15 == want15, "FormatShown15(%.17g) = \"%s\", want \"%s\"", v, s15.c_str(), want15.c_str());
  if (std::isfinite(v)) {
    // A shown value comes back through both readings rounded to 15 significant digits.
    const double want = ref::Round15Value(v);
    const double lenient = sorvane::TextToDouble(s15);
    const auto strict = sorvane::StrictTextToDouble(s15);
    FUZZ_CHECK(std::memcmp(&lenient, &want, sizeof want) == 0, "\"%s\" reads back as %.17g, want %.17g",
               s15.c_str(), lenient, want);
    FUZZ_CHECK(strict && std::memcmp(&*strict, &want, sizeof want) == 0, "\"%s\" strictly reads back wrong",
               s15.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  double v = 0;
  std::memcpy(&v, data, sizeof v);
  CheckValue(v);
  // Decimal-looking values land near the ties where rounding rules differ: an integer scaled by
  // a power of ten, as typed values and their results tend to be.
  std::int64_t n = 0;
  std::memcpy(&n, data, sizeof n);
  n %= 1'000'000'000'000'000'000;
  const int scale = size > 8 ? data[8] % 40 : 5;
  const double d = static_cast<double>(n) / std::pow(10.0, scale - 8);
  // The writer hands the two ulps or so just below a half unit to the digit path: three either side.
  CheckValue(d);
  double below = d;
  double above = d;
  for (int i = 0; i < 3; ++i) {
    below = std::nextafter(below, 0.0);
    above = std::nextafter(above, d * 2);
    CheckValue(below);
    CheckValue(above);
  }
  return 0;
}
