// SolveGratingEquation and ConvertWaveValue on arbitrary texts and on any unit, mode and target
// index, the out-of-range ones included: they never crash, and every text they produce is a
// "%.4f" text of the value they return.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calc/grating.h"
#include "calc/numtext.h"
#include "calc/waveconv.h"
#include "fuzz/check.h"
#include "fuzz/reference.h"

namespace {

// Index bytes: small values mostly, so the valid ones come up often, but any int now and then.
int Index(const std::uint8_t* p) {
  const auto b = static_cast<std::int8_t>(p[0]);
  if (b >= -4 && b <= 6) return b;
  std::int32_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Texts separated by a NUL byte.
std::vector<std::string> Fields(std::string_view rest, std::size_t n) {
  std::vector<std::string> out;
  while (out.size() + 1 < n) {
    const std::size_t cut = rest.find('\0');
    if (cut == std::string_view::npos) break;
    out.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut + 1);
  }
  out.emplace_back(rest);
  out.resize(n);
  return out;
}

void Grating(int target, int unit, const std::vector<std::string>& f) {
  (void)sorvane::CheckGratingInput(target, unit, f[0], f[1], f[2]);
  const auto s = sorvane::SolveGratingEquation(target, unit, f[0], f[1], f[2], f[3], f[4]);
  const bool valid = target >= 0 && target <= 2;
  FUZZ_CHECK(s.has_value() == valid, "SolveGratingEquation(target %d) answered %d", target, s.has_value());
  if (!s) return;
  FUZZ_CHECK(s->target == target, "target %d came back as %d", target, s->target);
  FUZZ_CHECK(ref::FixedAlphabet(s->text, 4), "grating text \"%s\"", Escaped(s->text).c_str());
  FUZZ_CHECK(s->text == ref::Fixed(s->value, 4), "grating text \"%s\" for %.17g", s->text.c_str(), s->value);
}

void Convert(int from, int to, int mode, const std::vector<std::string>& f) {
  std::string raw = f[0];
  const sorvane::WaveConversion c = sorvane::ConvertWaveValue(from, to, mode, raw, f[1]);
  if (c.rejected) {
    FUZZ_CHECK(from == sorvane::kNm && to == sorvane::kWavenumber && mode == sorvane::kRelative,
               "rejected a conversion %d -> %d in mode %d", from, to, mode);
    FUZZ_CHECK(c.message == sorvane::kLaserMessage && c.text.empty(), "rejection without its message");
    FUZZ_CHECK(raw == f[0], "a rejection changed the raw text");
    return;
  }
  FUZZ_CHECK(c.message.empty(), "message on an accepted conversion");
  FUZZ_CHECK(ref::FixedAlphabet(c.text, 4), "conversion text \"%s\"", Escaped(c.text).c_str());
  FUZZ_CHECK(c.text == ref::Fixed(c.value, 4), "conversion text \"%s\" for %.17g", c.text.c_str(), c.value);
  const bool known = from >= 0 && from <= 2 && to >= 0 && to <= 2;
  if (from == sorvane::kEv && to == sorvane::kWavenumber) {
    FUZZ_CHECK(ref::FixedAlphabet(raw, 0), "the rounded wavelength \"%s\"", Escaped(raw).c_str());
  } else {
    FUZZ_CHECK(raw == f[0], "conversion %d -> %d changed the raw text", from, to);
  }
  if (!known || from == to) {
    // Nothing to convert: the value is the one typed.
    const double typed = sorvane::TextToDouble(f[0]);
    FUZZ_CHECK(std::memcmp(&typed, &c.value, sizeof typed) == 0 || (std::isnan(typed) && std::isnan(c.value)),
               "%d -> %d of \"%s\" gave %.17g", from, to, Escaped(f[0]).c_str(), c.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  const int a = Index(data);
  const int b = Index(data + 4);
  const int m = Index(data + 8);
  const std::string_view rest(reinterpret_cast<const char*>(data + 12), size - 12);
  Grating(a, b, Fields(rest, 5));
  Convert(a, b, m, Fields(rest, 2));
  return 0;
}
