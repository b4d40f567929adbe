// Dialog units: a template's positions and sizes, in quarters of the dialog font's average
// character width and eighths of its height, turned into pixels.

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>

#include "platform/qt_glue.h"

namespace sorvane::platform {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (product < 0 ? -product : product) + half;
  const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  std::int64_t q = magnitude / divisor;
  if (negative) q = -q;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

void DialogBaseUnits(const QFont& font, int* baseX, int* baseY) {
  const QFontMetrics fm(font);
  const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  *baseX = std::max(1, (width / 26 + 1) / 2);
  *baseY = std::max(1, fm.height());
}

}  // namespace sorvane::platform
