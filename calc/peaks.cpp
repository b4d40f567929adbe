#include "calc/peaks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorvane {
namespace {

double Median(std::vector<double>& v) {
  if (v.empty()) return std::numeric_limits<double>::quiet_NaN();
  const std::size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  const double upper = v[mid];
  if (v.size() % 2 == 1) return upper;
  const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid));
  return lower + (upper - lower) / 2;
}

// Whether, walking from the top at i in direction step, a sample below floor comes before one
// above top (or the end).
bool DropsBelow(std::span<const double> y, std::size_t i, int step, double top, double floor) {
  for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i) + step; k >= 0 && k < static_cast<std::ptrdiff_t>(y.size());
       k += step) {
    const double v = y[static_cast<std::size_t>(k)];
    if (!std::isfinite(v)) return false;
    if (v > top) return false;
    if (v < floor) return true;
  }
  return false;
}

// Distance from the top at i to where the samples fall below half, walking in direction step;
// NaN when they do not before the end.
double HalfWidth(std::span<const double> y, std::size_t i, double centre, int step, double baseline, double half) {
  for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i) + step; k >= 0 && k < static_cast<std::ptrdiff_t>(y.size());
       k += step) {
    const double v = y[static_cast<std::size_t>(k)] - baseline;
    if (!std::isfinite(v)) break;
    if (v < half) {
      const double inner = y[static_cast<std::size_t>(k - step)] - baseline;
      const double at = static_cast<double>(k - step) + step * ((inner - half) / (inner - v));
      return std::fabs(at - centre);
    }
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

PeakSearch FindPeaks(std::span<const double> y, double threshold, double firstPixel) {
  PeakSearch out;
  out.threshold = threshold;
  std::vector<double> work;
  work.reserve(y.size());
  for (double v : y) {
    if (std::isfinite(v)) work.push_back(v);
  }
  out.baseline = Median(work);
  for (double& v : work) v = std::fabs(v - out.baseline);
  out.noise = 1.4826 * Median(work);
  if (work.empty()) return out;
  const double b = out.baseline;
  const double level = threshold * out.noise;

  const std::size_t n = y.size();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double top = y[i];
    if (!std::isfinite(top) || !(top > y[i - 1])) continue;
    // A flat top: the run of equal samples from i; it is a peak only if the samples fall after it.
    std::size_t end = i;
    while (end + 1 < n && y[end + 1] == top) ++end;
    if (end + 1 >= n || !(y[end + 1] < top)) {
      i = end;
      continue;
    }
    const std::size_t at = i + (end - i) / 2;
    i = end;
    if (!(top - b > level)) continue;
    if (!DropsBelow(y, at, -1, top, top - level) || !DropsBelow(y, at, +1, top, top - level)) continue;

    // The vertex through the three samples around the top (on a flat top of two, the left one:
    // the vertex then falls half-way between them).
    const double l = y[at - 1] - b;
    const double c = y[at] - b;
    const double r = y[at + 1] - b;
    double offset = 0;
    double height = c;
    if (l > 0 && c > 0 && r > 0) {
      const double ll = std::log(l), lc = std::log(c), lr = std::log(r);
      const double curve = ll - 2 * lc + lr;
      if (curve < 0) {
        offset = 0.5 * (ll - lr) / curve;
        height = std::exp(lc - 0.25 * (ll - lr) * offset);
      }
    } else {
      const double curve = l - 2 * c + r;
      if (curve < 0) {
        offset = 0.5 * (l - r) / curve;
        height = c - 0.25 * (l - r) * offset;
      }
    }
    Peak p;
    p.index = at;
    const double centre = static_cast<double>(at) + offset;
    p.pixel = firstPixel + centre;
    p.height = height;
    const double left = HalfWidth(y, at, centre, -1, b, height / 2);
    const double right = HalfWidth(y, at, centre, +1, b, height / 2);
    p.width = std::isnan(left) ? 2 * right : std::isnan(right) ? 2 * left : left + right;
    out.peaks.push_back(p);
  }
  return out;
}

}  // namespace sorvane
