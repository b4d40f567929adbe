#include "viewer/physical_range.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sorvane::viewer {

bool IsPhysicalRow(const PixelTable& table, std::size_t i) {
  const PixelRow row = PixelRowAt(table, i);
  // The angle as the core's wavelength formula takes it.
  const double angle = std::atan(row.xMm / table.focalLength) + table.beta;
  return std::fabs(angle) < std::numbers::pi / 2 && std::isfinite(row.wavelength) && row.wavelength > 0;
}

std::optional<PhysicalRows> FindPhysicalRows(const PixelTable& table) {
  const std::size_t rows = table.rows;
  if (rows == 0) return std::nullopt;
  // Evenly spread rows, the first, the last and the centre among them.
  constexpr std::size_t kProbes = 4096;
  const std::size_t count = std::min(rows, kProbes);
  const auto probe = [&](std::size_t k) {
    return count == rows ? k
                         : static_cast<std::size_t>((static_cast<std::uint64_t>(k) * (rows - 1) + (count - 1) / 2) /
                                                    std::max<std::size_t>(count - 1, 1));
  };
  std::optional<std::size_t> firstProbe, lastProbe;
  for (std::size_t k = 0; k < count; ++k) {
    if (IsPhysicalRow(table, probe(k))) {
      if (!firstProbe) firstProbe = k;
      lastProbe = k;
    }
  }
  const std::size_t centre = static_cast<std::size_t>(-static_cast<std::int64_t>(table.firstOffset));
  if (!firstProbe) {
    if (centre >= rows || !IsPhysicalRow(table, centre)) return std::nullopt;
    return PhysicalRows{centre, centre};  // a run narrower than the probes' spacing: its centre only
  }
  PhysicalRows run{probe(*firstProbe), probe(*lastProbe)};
  // Between a row that is not physical (lo) and one that is (hi): the first that is.
  if (*firstProbe > 0) {
    std::size_t lo = probe(*firstProbe - 1), hi = run.first;
    while (hi - lo > 1) {
      const std::size_t mid = lo + (hi - lo) / 2;
      (IsPhysicalRow(table, mid) ? hi : lo) = mid;
    }
    run.first = hi;
  }
  if (*lastProbe + 1 < count) {
    std::size_t lo = run.last, hi = probe(*lastProbe + 1);
    while (hi - lo > 1) {
      const std::size_t mid = lo + (hi - lo) / 2;
      (IsPhysicalRow(table, mid) ? lo : hi) = mid;
    }
    run.last = lo;
  }
  return run;
}

}  // namespace sorvane::viewer
