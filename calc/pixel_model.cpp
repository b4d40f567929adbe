#include "calc/pixel_model.h"

#include <cmath>
#include <limits>

namespace sorvane {

PixelModel NominalPixelModel(const SpectrometerInput& input, const SpectrometerResult& result) {
  PixelModel m;
  m.alpha = result.alpha;
  m.beta = result.beta;
  m.k = (static_cast<double>(input.order) * 0.000001) * input.density;
  m.focalLength = input.focalLength;
  m.pixelSize = input.pixelSize;
  m.pixelCount = input.pixelCount;
  m.halfCount = input.pixelCount / 2;
  return m;
}

double ModelWavelength(const PixelModel& m, double offset) {
  // The grouping of the pixel table's row formula, so j0 = δ = 0 gives its bits: x × cos 0 is x,
  // and f + x × sin 0 is f.
  const double x = (m.pixelSize * (offset - m.shift)) * 0.001;
  const double eta = std::atan((x * std::cos(m.tilt)) / (m.focalLength + x * std::sin(m.tilt)));
  return (std::sin(eta + m.beta) + std::sin(m.alpha)) / m.k;
}

double ModelDispersion(const PixelModel& m, double offset) {
  const double x = (m.pixelSize * (offset - m.shift)) * 0.001;
  const double u = x * std::cos(m.tilt);
  const double v = m.focalLength + x * std::sin(m.tilt);
  const double angle = std::atan(u / v) + m.beta;
  // dη/dx = f cos δ / (u² + v²) and dx/dj = p × 0.001, grouped as the pixel table's bandwidth so
  // that j0 = δ = 0 gives its bits.
  return (((m.pixelSize * 0.001) * std::cos(angle)) * (m.focalLength * std::cos(m.tilt))) / ((v * v + u * u) * m.k);
}

ModelPixel ModelOffset(const PixelModel& m, double wavelength) {
  ModelPixel out;
  out.offset = std::numeric_limits<double>::quiet_NaN();
  const double s = m.k * wavelength - std::sin(m.alpha);
  if (!(std::fabs(s) <= 1)) {
    out.reach = Reach::kNotDiffracted;
    return out;
  }
  const double eta = std::asin(s) - m.beta;
  const double c = std::cos(eta + m.tilt);
  // The ray meets the detector's line only when it runs toward it: η + δ within ±90°, and η
  // itself within ±90° of the focal axis.
  if (!(c > 0) || !(std::fabs(eta) < 1.5707963267948966)) {
    out.reach = Reach::kMissesDetector;
    return out;
  }
  const double x = (m.focalLength * std::sin(eta)) / c;
  out.offset = (x * 1000) / m.pixelSize + m.shift;
  const double low = FirstOffset(m) - 0.5;
  const double high = LastOffset(m) + 0.5;
  out.reach = (std::isfinite(out.offset) && out.offset >= low && out.offset <= high) ? Reach::kOnDetector
                                                                                       : Reach::kOffDetector;
  if (!std::isfinite(out.offset)) out.reach = Reach::kMissesDetector;
  return out;
}

}  // namespace sorvane
