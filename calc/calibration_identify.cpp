#include "calc/calibration_identify.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace sorvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Sorted {
  std::vector<double> at;  // peak pixels in increasing order
  std::vector<std::size_t> index;  // their indices in the caller's list
};

Sorted SortPeaks(std::span<const double> peaks) {
  Sorted s;
  s.index.resize(peaks.size());
  std::iota(s.index.begin(), s.index.end(), std::size_t{0});
  std::erase_if(s.index, [&](std::size_t i) { return !std::isfinite(peaks[i]); });
  std::sort(s.index.begin(), s.index.end(), [&](std::size_t a, std::size_t b) { return peaks[a] < peaks[b]; });
  for (std::size_t i : s.index) s.at.push_back(peaks[i]);
  return s;
}

// The position in sorted of the peak nearest to x.
std::size_t Nearest(const std::vector<double>& sorted, double x) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), x);
  if (it == sorted.begin()) return 0;
  if (it == sorted.end()) return sorted.size() - 1;
  const auto i = static_cast<std::size_t>(it - sorted.begin());
  return (x - sorted[i - 1] <= sorted[i] - x) ? i - 1 : i;
}

struct Score {
  int count = 0;
  double distance = 0;
  bool Better(const Score& o) const { return count > o.count || (count == o.count && distance < o.distance); }
};

// How many predictions (sorted) shifted by d have a peak within tolerance; one walk over both.
Score ScoreShift(const std::vector<double>& predicted, const std::vector<double>& peaks, double d, double tolerance) {
  Score s;
  std::size_t p = 0;
  for (double x0 : predicted) {
    const double x = x0 + d;
    while (p + 1 < peaks.size() && peaks[p + 1] <= x) ++p;
    double best = std::fabs(peaks[p] - x);
    if (p + 1 < peaks.size()) best = std::min(best, std::fabs(peaks[p + 1] - x));
    if (best <= tolerance) {
      ++s.count;
      s.distance += best;
    }
  }
  return s;
}

// For each line, the line it blends with: another whose predicted pixel lies within tolerance of
// its own, unless it is at least ten times brighter than that one (both intensities known), when
// it dominates their common peak. Empty for a line with no such neighbour.
std::vector<std::optional<std::size_t>> Blends(const std::vector<double>& predicted,
                                               const std::vector<double>& intensity, double tolerance) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < predicted.size(); ++i) {
    if (std::isfinite(predicted[i])) order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return predicted[a] < predicted[b]; });
  std::vector<std::optional<std::size_t>> out(predicted.size());
  const auto dominates = [&](std::size_t a, std::size_t b) {
    return intensity[a] > 0 && intensity[b] > 0 && intensity[a] >= 10 * intensity[b];
  };
  for (std::size_t at = 0; at < order.size(); ++at) {
    const std::size_t i = order[at];
    std::optional<std::size_t> nearest;
    for (std::size_t k : {at - 1, at + 1}) {  // at - 1 wraps for at = 0 and fails the bound
      if (k >= order.size()) continue;
      const std::size_t j = order[k];
      if (std::fabs(predicted[j] - predicted[i]) > tolerance || dominates(i, j)) continue;
      if (!nearest || std::fabs(predicted[j] - predicted[i]) < std::fabs(predicted[*nearest] - predicted[i])) nearest = j;
    }
    out[i] = nearest;
  }
  return out;
}

// Matches each line at predicted[i] (pixels, NaN: not on the detector) that blends with no other
// and was not rejected to the nearest peak within tolerance, one to one, closest pairs first. Returns per line the
// position in sorted, or npos.
std::vector<std::size_t> Match(const std::vector<double>& predicted, const std::vector<double>& intensity,
                               const std::vector<bool>& rejected, const Sorted& peaks, double tolerance) {
  constexpr std::size_t none = static_cast<std::size_t>(-1);
  struct Candidate {
    double distance;
    std::size_t line;
    std::size_t peak;
  };
  const std::vector<std::optional<std::size_t>> blends = Blends(predicted, intensity, tolerance);
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < predicted.size(); ++i) {
    if (!std::isfinite(predicted[i]) || peaks.at.empty() || blends[i] || rejected[i]) continue;
    const std::size_t p = Nearest(peaks.at, predicted[i]);
    const double d = std::fabs(peaks.at[p] - predicted[i]);
    if (d <= tolerance) candidates.push_back({d, i, p});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<std::size_t> out(predicted.size(), none);
  std::vector<bool> taken(peaks.at.size(), false);
  for (const Candidate& c : candidates) {
    if (taken[c.peak]) continue;
    taken[c.peak] = true;
    out[c.line] = c.peak;
  }
  return out;
}

// Pixels (from 1) where model puts each line; NaN for a line that does not reach the detector's
// line or lands beyond margin pixels of its ends.
std::vector<double> Predict(const PixelModel& model, std::span<const double> wavelengths, double margin) {
  std::vector<double> out;
  out.reserve(wavelengths.size());
  const double low = FirstOffset(model) - 0.5 - margin;
  const double high = LastOffset(model) + 0.5 + margin;
  for (double w : wavelengths) {
    const ModelPixel p = ModelOffset(model, w);
    const bool near = (p.reach == Reach::kOnDetector || p.reach == Reach::kOffDetector) && p.offset >= low &&
                      p.offset <= high;
    out.push_back(near ? PixelOfOffset(model, p.offset) : kNaN);
  }
  return out;
}

}  // namespace

std::vector<LinePair> Identification::Pairs() const {
  std::vector<LinePair> out;
  for (const LineMatch& m : lines) {
    if (m.peak) out.push_back({m.pixel, m.wavelength});
  }
  return out;
}

Identification IdentifyLines(const PixelModel& nominal, std::span<const LampLine> lampLines, std::span<const double> peaks,
                             std::span<const FitParameter> free, double tolerance) {
  constexpr std::size_t none = static_cast<std::size_t>(-1);
  Identification out;
  const Sorted sorted = SortPeaks(peaks);
  std::vector<double> wavelengths, intensities;
  for (const LampLine& l : lampLines) {
    wavelengths.push_back(l.wavelength);
    intensities.push_back(l.intensity);
  }
  const double search = std::max(static_cast<double>(nominal.pixelCount) / 10, tolerance);

  // The spectrum's shift and stretch: for each stretch s (the dispersion off by up to 15 %, in
  // steps that move the detector's ends by one tolerance, at most 100 to either side), every
  // line-peak pair within the search range gives the shift d that would join them; the shifts in
  // the fullest window two tolerances wide are then scored exactly.
  std::vector<double> predicted = Predict(nominal, wavelengths, search);
  std::vector<double> onDetector;
  for (double x : predicted) {
    if (std::isfinite(x)) onDetector.push_back(x);
  }
  const double centre = PixelOfOffset(nominal, 0);
  double bestShift = 0;
  double bestStretch = 1;
  if (!sorted.at.empty() && !onDetector.empty()) {
    const double width = 2 * tolerance;
    std::vector<double> stretched(onDetector.size());
    std::vector<double> shifts;
    const double step =
        std::max(tolerance / std::max(1.0, static_cast<double>(nominal.halfCount)), 0.15 / 100);
    const int steps = static_cast<int>(std::ceil(0.15 / step));
    Score best;
    for (int k = -steps; k <= steps; ++k) {
      const double s = 1 + k * step;
      shifts.clear();
      for (std::size_t i = 0; i < onDetector.size(); ++i) {
        const double x = centre + s * (onDetector[i] - centre);
        stretched[i] = x;
        const auto from = std::lower_bound(sorted.at.begin(), sorted.at.end(), x - search);
        for (auto it = from; it != sorted.at.end() && *it <= x + search; ++it) shifts.push_back(*it - x);
      }
      std::sort(shifts.begin(), shifts.end());
      std::size_t top = 0, topCount = 0;
      for (std::size_t from = 0, to = 0; from < shifts.size(); ++from) {
        while (to < shifts.size() && shifts[to] <= shifts[from] + width) ++to;
        if (to - from > topCount) {
          topCount = to - from;
          top = from;
        }
      }
      if (topCount == 0 || static_cast<int>(topCount) < best.count) continue;
      for (std::size_t i = top; i < shifts.size() && shifts[i] <= shifts[top] + width; ++i) {
        const Score sc = ScoreShift(stretched, sorted.at, shifts[i], tolerance);
        if (sc.Better(best)) {
          best = sc;
          bestShift = shifts[i];
          bestStretch = s;
        }
      }
    }
  }
  for (double& x : predicted) x = centre + bestStretch * (x - centre) + bestShift;

  PixelModel model = nominal;
  std::vector<bool> rejected(wavelengths.size(), false);
  std::vector<double> rejectedBy(wavelengths.size(), kNaN);
  std::vector<std::size_t> matched = Match(predicted, intensities, rejected, sorted, tolerance);
  for (int round = 1; round <= 8; ++round) {
    out.rounds = round;
    std::vector<LinePair> pairs;
    std::vector<std::size_t> lineOf;
    for (std::size_t i = 0; i < matched.size(); ++i) {
      if (matched[i] == none) continue;
      pairs.push_back({sorted.at[matched[i]], wavelengths[i]});
      lineOf.push_back(i);
    }
    std::vector<FitParameter> use(free.begin(), free.end());
    if (pairs.size() < use.size() + 1) use = {FitParameter::kTurn};
    if (pairs.size() < use.size() + 1) break;
    const Fitted<ModelFit> fit = FitModel(nominal, pairs, use, std::nullopt, false);
    if (!fit.fit) break;
    model = fit.fit->model;
    // Matches far off the fit (a peak pulled by a neighbour, a ghost taken for a line) are
    // rejected while enough remain: beyond 4 robust sigmas of the pixel residuals, and 0.1 px.
    bool rejectedMore = false;
    if (pairs.size() >= use.size() + 3) {
      std::vector<double> r;
      for (const LineResidual& l : fit.fit->figures.lines) r.push_back(std::fabs(l.px));
      std::vector<double> sortedR = r;
      std::nth_element(sortedR.begin(), sortedR.begin() + static_cast<std::ptrdiff_t>(sortedR.size() / 2), sortedR.end());
      const double limit = std::max(4 * 1.4826 * sortedR[sortedR.size() / 2], 0.1);
      std::size_t left = pairs.size();
      std::vector<std::size_t> order(r.size());
      std::iota(order.begin(), order.end(), std::size_t{0});
      std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return r[a] > r[b]; });
      for (std::size_t k : order) {
        if (!(r[k] > limit) || left <= use.size() + 2) break;
        rejected[lineOf[k]] = true;
        rejectedBy[lineOf[k]] = fit.fit->figures.lines[k].px;
        --left;
        rejectedMore = true;
      }
    }
    predicted = Predict(model, wavelengths, 0);
    std::vector<std::size_t> again = Match(predicted, intensities, rejected, sorted, tolerance);
    if (again == matched && !rejectedMore) break;
    matched = std::move(again);
  }

  // The lines the last model puts on the detector, matched or not.
  predicted = Predict(model, wavelengths, 0);
  const std::vector<std::optional<std::size_t>> blends = Blends(predicted, intensities, tolerance);
  std::vector<bool> claimed(sorted.at.size(), false);
  for (std::size_t i = 0; i < lampLines.size(); ++i) {
    if (!std::isfinite(predicted[i])) continue;
    LineMatch m;
    m.wavelength = wavelengths[i];
    m.intensity = lampLines[i].intensity;
    m.predicted = predicted[i];
    m.pixel = kNaN;
    if (blends[i]) m.blendedWith = wavelengths[*blends[i]];
    if (rejected[i]) m.rejectedResidual = rejectedBy[i];
    if (i < matched.size() && matched[i] != none) {
      m.peak = sorted.index[matched[i]];
      m.pixel = sorted.at[matched[i]];
      claimed[matched[i]] = true;
    }
    out.lines.push_back(m);
  }
  for (std::size_t p = 0; p < sorted.at.size(); ++p) {
    if (!claimed[p]) out.unmatchedPeaks.push_back(sorted.index[p]);
  }
  return out;
}

}  // namespace sorvane
