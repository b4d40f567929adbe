// The field exchange's strict readings against the reference shapes: a rejection exactly when
// the shape holds no digit (or, for an int, when the value leaves the 32-bit range). The whole
// readings of the command line: the same shapes, taking the whole text or nothing.

#include <cstdint>
#include <cstring>
#include <limits>

#include "calc/numtext.h"
#include "fuzz/check.h"
#include "fuzz/reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto got = sorvane::StrictTextToDouble(text);
  const auto prefix = ref::StrictPrefix(text);
  FUZZ_CHECK(got.has_value() == prefix.has_value(), "StrictTextToDouble(\"%s\"): accepted %d, want %d",
             Escaped(text).c_str(), got.has_value(), prefix.has_value());
  if (got) {
    const double want = ref::Value(*prefix);
    FUZZ_CHECK(std::memcmp(&*got, &want, sizeof want) == 0, "StrictTextToDouble(\"%s\") = %.17g, want %.17g",
               Escaped(text).c_str(), *got, want);
  }

  const auto gotInt = sorvane::StrictTextToInt(text);
  auto wantInt = ref::IntPrefix(text.substr(0, 63));
  if (wantInt && (*wantInt > std::numeric_limits<int>::max() || *wantInt < std::numeric_limits<int>::min())) {
    wantInt.reset();
  }
  FUZZ_CHECK(gotInt.has_value() == wantInt.has_value(), "StrictTextToInt(\"%s\"): accepted %d, want %d",
             Escaped(text).c_str(), gotInt.has_value(), wantInt.has_value());
  if (gotInt) {
    FUZZ_CHECK(*gotInt == *wantInt, "StrictTextToInt(\"%s\") = %d, want %lld", Escaped(text).c_str(), *gotInt,
               static_cast<long long>(*wantInt));
  }
  const auto whole = sorvane::WholeTextToDouble(text);
  const auto wholeShape = ref::WholeNumber(text);
  FUZZ_CHECK(whole.has_value() == wholeShape.has_value(), "WholeTextToDouble(\"%s\"): accepted %d, want %d",
             Escaped(text).c_str(), whole.has_value(), wholeShape.has_value());
  if (whole) {
    const double want = ref::Value(*wholeShape);
    FUZZ_CHECK(std::memcmp(&*whole, &want, sizeof want) == 0, "WholeTextToDouble(\"%s\") = %.17g, want %.17g",
               Escaped(text).c_str(), *whole, want);
  }
  const auto wholeInt = sorvane::WholeTextToInt(text);
  auto wantWholeInt = ref::WholeInt(text);
  if (wantWholeInt &&
      (*wantWholeInt > std::numeric_limits<int>::max() || *wantWholeInt < std::numeric_limits<int>::min())) {
    wantWholeInt.reset();
  }
  FUZZ_CHECK(wholeInt.has_value() == wantWholeInt.has_value(), "WholeTextToInt(\"%s\"): accepted %d, want %d",
             Escaped(text).c_str(), wholeInt.has_value(), wantWholeInt.has_value());
  if (wholeInt) {
    FUZZ_CHECK(*wholeInt == *wantWholeInt, "WholeTextToInt(\"%s\") = %d, want %lld", Escaped(text).c_str(),
               *wholeInt, static_cast<long long>(*wantWholeInt));
  }

  // What a box shows of an int reads back as that int.
  if (gotInt) {
    const auto back = sorvane::StrictTextToInt(sorvane::FormatInt(*gotInt));
    FUZZ_CHECK(back && *back == *gotInt, "FormatInt(%d) does not read back", *gotInt);
  }
  return 0;
}
