#pragma once

// Peaks of a measured spectrum (one intensity per pixel) that stand above its noise.
//
// Baseline: the median of the samples. Noise: σ = 1.4826 × the median absolute deviation from it
// (σ of Gaussian noise; lamp spectra are mostly baseline, so the lines barely move either).
// A peak is a local maximum (a flat top counts once, at its middle) whose height above the
// baseline and whose prominence (its height above the higher of the lowest points that separate
// it from a higher sample on either side, or from the end) both exceed threshold × σ.
// Its centre is the vertex of the parabola through the logarithms of the three samples around the
// top (exact for a Gaussian line on the baseline), or through the samples themselves when one of
// them is not above the baseline; its height is that vertex's value above the baseline; its width
// is the full width at half that height, interpolated linearly between samples (twice the half
// width of the one side that crosses when the other reaches the end first, NaN when neither does).
// Samples that are not finite are left out of the baseline and noise and are never part of a peak.

#include <cstddef>
#include <span>
#include <vector>

namespace sorvane {

inline constexpr double kDefaultPeakThreshold = 5;

struct Peak {
  double pixel = 0;  // centre; sample i is pixel firstPixel + i
  double height = 0;  // above the baseline
  double width = 0;  // FWHM, pixels
  std::size_t index = 0;  // the top sample
};

struct PeakSearch {
  double baseline = 0;
  double noise = 0;  // σ
  double threshold = kDefaultPeakThreshold;  // in σ
  std::vector<Peak> peaks;  // in pixel order
};

PeakSearch FindPeaks(std::span<const double> intensity, double threshold = kDefaultPeakThreshold,
                     double firstPixel = 1);

}  // namespace sorvane
