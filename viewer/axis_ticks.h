#pragma once

// Tick marks for a plot axis: round steps (1, 2 or 5 times a power of ten) and their labels.
// Standard library only; total for every double pair, infinities and NaN included.

#include <string>
#include <vector>

namespace sorvane::viewer {

struct AxisRange {
  double low = 0;
  double high = 1;  // > low, both finite
};

// The range an axis shows for data from a to b (either order): widened by `margin` of its span
// on each side, and opened up around a single value. Nothing finite in a and b gives [0, 1].
AxisRange PaddedRange(double a, double b, double margin);

struct AxisTicks {
  std::vector<double> values;  // increasing, all inside the range
  double step = 0;
};

// About maxTicks ticks (never more than maxTicks + 2) on round multiples of one step inside range; with wholeSteps the
// step is at least 1 (pixel numbers). Empty when the range is no finite span.
AxisTicks NiceTicks(const AxisRange& range, int maxTicks, bool wholeSteps = false);

// A tick's label: just enough decimals for the step, or a short scientific form for very large
// or very small numbers; "0" for a tick that is zero but for rounding.
std::string TickLabel(double value, double step);

// The labels of one axis's ticks, all in one notation (decimals or scientific, with the same
// digits), chosen by the largest of them: "1.0e+07" never stands beside "2000000".
std::vector<std::string> TickLabels(const AxisTicks& ticks);

}  // namespace sorvane::viewer
