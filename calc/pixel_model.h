#pragma once

// The detector's pixel → wavelength model with the two misalignments a real instrument has: the
// detector's centre shifted by j0 pixels along the dispersion and the detector tilted by δ about
// an axis along its pixels. A pixel at offset j from the detector centre lies at
//   x = (p × (j − j0)) × 0.001 mm along the detector,
// seen at η = atan((x × cos δ) / (f + x × sin δ)) from the focal axis, and receives
//   λ = (sin(η + β) + sin α) / K,  K = (M × 0.000001) × N.
// With j0 = 0 and δ = 0 this is the pixel table's formula in its own grouping, so it gives the
// table's wavelengths bit for bit. The inverse runs the other way exactly:
//   η = asin(K × λ − sin α) − β,  x = f × sin η / cos(η + δ),  j = (x × 1000) / p + j0,
// taking the diffraction angle β + η in [−90°, 90°].

#include <cstddef>

#include "calc/spectrometer.h"

namespace sorvane {

struct PixelModel {
  double alpha = 0;  // α, radians
  double beta = 0;  // β, radians
  double k = 0;  // K = (M × 0.000001) × N, 1/nm
  double focalLength = 0;  // f, mm
  double pixelSize = 0;  // p, um
  double shift = 0;  // j0, pixels (positive: the spectrum moves to higher pixels)
  double tilt = 0;  // δ, radians
  int pixelCount = 0;  // n
  int halfCount = 0;  // h = n / 2: pixel P (from 1) is offset j = P − h
};

// The nominal model of one calculation: its α, β, K, f, p, with j0 = δ = 0.
PixelModel NominalPixelModel(const SpectrometerInput& input, const SpectrometerResult& result);

// λ at offset j (fractional), nm.
double ModelWavelength(const PixelModel& model, double offset);

// dλ/dj at offset j, nm per pixel: the bandwidth of one pixel there.
double ModelDispersion(const PixelModel& model, double offset);

enum class Reach : int {
  kOnDetector = 0,  // lands between the outer edges of the first and last pixel
  kOffDetector = 1,  // lands on the detector's line beyond its ends (offset still given)
  kNotDiffracted = 2,  // |K × λ − sin α| > 1: the grating sends no light of λ into this order
  kMissesDetector = 3,  // diffracted, but parallel to or away from the detector's line
};

struct ModelPixel {
  double offset = 0;  // j, fractional pixels from the centre; NaN unless kOn/kOffDetector
  Reach reach = Reach::kNotDiffracted;
};

// The exact inverse of ModelWavelength: the offset where λ lands.
ModelPixel ModelOffset(const PixelModel& model, double wavelength);

// Pixel numbers from 1, as the pixel table counts them, and offsets from the centre.
inline double OffsetOfPixel(const PixelModel& model, double pixel) { return pixel - model.halfCount; }
inline double PixelOfOffset(const PixelModel& model, double offset) { return offset + model.halfCount; }

// The offsets of the first and last pixel: 1 − h and h.
inline double FirstOffset(const PixelModel& model) { return 1.0 - model.halfCount; }
inline double LastOffset(const PixelModel& model) { return static_cast<double>(model.halfCount); }

}  // namespace sorvane
