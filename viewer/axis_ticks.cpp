#include "viewer/axis_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace sorvane::viewer {

AxisRange PaddedRange(double a, double b, double margin) {
  const bool fa = std::isfinite(a), fb = std::isfinite(b);
  if (!fa && !fb) return {};
  if (!fa) a = b;
  if (!fb) b = a;
  double low = std::min(a, b), high = std::max(a, b);
  // Half-spans, so that the largest opposite values do not overflow.
  double half = high / 2 - low / 2;
  const double mid = low / 2 + high / 2;
  // A span too narrow to tell its ends apart in print is opened to a visible one.
  const double floor = std::max(std::fabs(mid) * 1e-9, std::numeric_limits<double>::min() * 1e6);
  if (!(half > floor)) half = std::max(std::fabs(mid) * 1e-3, 0.5);
  half = std::min(half * (1 + 2 * margin), std::numeric_limits<double>::max());
  low = std::max(mid - half, -std::numeric_limits<double>::max());
  high = std::min(mid + half, std::numeric_limits<double>::max());
  return {low, high};
}

AxisTicks NiceTicks(const AxisRange& range, int maxTicks, bool wholeSteps) {
  AxisTicks ticks;
  const double low = range.low, high = range.high;
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || maxTicks < 1) return ticks;
  const double span = high / 2 - low / 2;  // half the span: no overflow
  const double rough = (span / maxTicks) * 2;
  if (!(rough > 0) || !std::isfinite(rough)) return ticks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10;
  for (const double m : {1.0, 2.0, 5.0}) {
    if (power * m >= rough) {
      step = power * m;
      break;
    }
  }
  if (wholeSteps) step = std::max(step, 1.0);
  if (!std::isfinite(step) || !(step > 0)) return ticks;
  const double first = std::ceil(low / step);
  const double last = std::floor(high / step);
  // Tick numbers beyond 2^52, or a step below the values' resolution, would repeat ticks; such a
  // span is too narrow for its magnitude and gets none.
  constexpr double kExact = 4503599627370496.0;  // 2^52
  if (!(std::fabs(first) < kExact && std::fabs(last) < kExact) || !(last >= first) || last - first > maxTicks + 1 ||
      first * step + step == first * step) {
    return ticks;
  }
  const int count = static_cast<int>(last - first) + 1;  // at most maxTicks + 2
  for (int n = 0; n < count; ++n) {
    const double v = (first + n) * step;
    if (v >= low && v <= high) ticks.values.push_back(v);
  }
  ticks.step = step;
  return ticks;
}

namespace {

// How an axis writes its numbers: decimals, or scientific with a count of significant digits.
struct Notation {
  bool scientific = false;
  int digits = 3;  // scientific
  int decimals = 0;  // fixed
};

// The notation that the largest magnitude on the axis needs, magnitude >= 0.
Notation NotationFor(double magnitude, double step, bool anyNonZero) {
  Notation n;
  magnitude = std::max(magnitude, std::fabs(step));
  if (magnitude >= 1e7 || (anyNonZero && std::fabs(step) < 1e-4)) {
    n.scientific = true;
    // Significant digits enough to tell neighbouring ticks apart, at most 10.
    if (magnitude > 0 && step > 0) {
      n.digits = static_cast<int>(std::floor(std::log10(magnitude))) - static_cast<int>(std::floor(std::log10(step))) + 1;
      n.digits = std::clamp(n.digits, 2, 10);
    }
  } else {
    n.decimals = step >= 1 ? 0 : std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
  }
  return n;
}

std::string Write(double value, double step, const Notation& n) {
  if (!std::isfinite(value)) return "—";
  if (std::fabs(value) < std::fabs(step) * 1e-9) value = 0;
  char buf[64];
  const std::to_chars_result r =
      n.scientific ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, n.digits - 1)
                   : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, n.decimals);
  std::string text(buf, r.ptr);
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

bool Zero(double value, double step) { return !(std::fabs(value) >= std::fabs(step) * 1e-9); }

}  // namespace

std::string TickLabel(double value, double step) {
  if (!std::isfinite(value)) return "—";
  const double v = Zero(value, step) ? 0 : value;
  return Write(value, step, NotationFor(std::fabs(v), step, v != 0));
}

std::vector<std::string> TickLabels(const AxisTicks& ticks) {
  double magnitude = 0;
  bool anyNonZero = false;
  for (const double v : ticks.values) {
    if (!std::isfinite(v) || Zero(v, ticks.step)) continue;
    magnitude = std::max(magnitude, std::fabs(v));
    anyNonZero = true;
  }
  const Notation n = NotationFor(magnitude, ticks.step, anyNonZero);
  std::vector<std::string> labels;
  labels.reserve(ticks.values.size());
  for (const double v : ticks.values) labels.push_back(Write(v, ticks.step, n));
  return labels;
}

}  // namespace sorvane::viewer
