// TextToDouble and TextToInt against the reference shapes.

#include <cstdint>
#include <cstring>
#include <limits>

#include "calc/numtext.h"
#include "fuzz/check.h"
#include "fuzz/reference.h"

// Takes the input bytes, NULs included, as one text and holds both lenient readers to the models
// in ref, where a text without a number reads as 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const double got = sorvane::TextToDouble(text);
  const auto prefix = ref::LenientPrefix(text);
  const double want = prefix ? ref::Value(*prefix) : 0.0;
  // Compared byte for byte because == would let "-0" pass as 0.
  FUZZ_CHECK(std::memcmp(&got, &want, sizeof got) == 0, "TextToDouble(\"%s\") = %.17g, want %.17g",
             Escaped(text).c_str(), got, want);

  const int gotInt = sorvane::TextToInt(text);
  const auto wantInt = ref::IntPrefix(text);
  std::int64_t w = wantInt.value_or(0);
  // IntPrefix stops growing past 100'000'000'000, still outside int, so "3000000000" and longer
  // runs all clamp to 2147483647.
  if (w > std::numeric_limits<int>::max()) w = std::numeric_limits<int>::max();
  if (w < std::numeric_limits<int>::min()) w = std::numeric_limits<int>::min();
  FUZZ_CHECK(gotInt == w, "TextToInt(\"%s\") = %d, want %lld", Escaped(text).c_str(), gotInt,
             static_cast<long long>(w));
  return 0;
}
