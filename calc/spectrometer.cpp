#include "calc/spectrometer.h"

#include <cmath>
#include <limits>

#include "calc/numtext.h"
#include "presets/presets.h"

namespace sorvane {

GratingAngles DeriveGratingAngles(const SpectrometerInput& input) {
  const int row = input.modelRow;
  if (row == CustomModelRow) {
    return {input.alphaUnit == kDegrees ? DegToRad(input.alpha) : input.alpha,
            input.betaUnit == kDegrees ? DegToRad(input.beta) : input.beta};
  }
  if (row < 0 || row >= static_cast<int>(HalfDeviationAngles.size())) {
    // No model has this row, so it has no geometry: the angles (and every result) are NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  // The grating turns by θ from the symmetric position; α and β sit ψ either side of it.
  const double psi = DegToRad(HalfDeviationAngles[static_cast<std::size_t>(row)]);
  const double m = static_cast<double>(input.order);
  const double x = (m * input.density) * input.centerWavelength;
  const double y = std::cos(psi) * 2000000;
  const double theta = std::asin(x / y);
  return {theta - psi, psi + theta};
}

SpectrometerResult CalculateSpectrometer(const SpectrometerInput& input) {
  const GratingAngles angles = DeriveGratingAngles(input);
  SpectrometerResult r;
  r.alpha = angles.alpha;
  r.beta = angles.beta;
  const double m = static_cast<double>(input.order);
  const double n = input.density;
  const double f = input.focalLength;
  const double p = input.pixelSize;
  const double d = (std::cos(angles.beta) * 1000000) / ((m * n) * f);
  // Integer halving as the detector counts pixels: 2001 gives 1000, -5 gives -2.
  const int h = input.pixelCount / 2;
  const double low = 1.0 - static_cast<double>(h);  // exact: |h| < 2^31
  const double high = static_cast<double>(h);
  r.linearDispersion = d;
  r.pixelBandwidth = (p * d) * 0.001;
  r.fwhmBandwidth = (d * input.slitWidth) * 0.001;
  const double s = std::sin(angles.alpha);
  const double k = (m * 0.000001) * n;
  r.startWavelength = (std::sin(std::atan(((p * low) * 0.001) / f) + angles.beta) + s) / k;
  r.endWavelength = (std::sin(std::atan(((p * high) * 0.001) / f) + angles.beta) + s) / k;
  r.spectralRange = r.endWavelength - r.startWavelength;
  return r;
}

std::string FormatSpectrometerReport(const SpectrometerResult& result) {
  std::string out;
  out.reserve(320);
  out += "中心位置处线色散: ";
  AppendFixed4(out, result.linearDispersion);
  out += " nm/mm \r\n中心位置(平均)像素带宽: ";
  AppendFixed4(out, result.pixelBandwidth);
  out += " nm \r\n中心位置处单色光带宽(FWHM): ";
  AppendFixed4(out, result.fwhmBandwidth);
  out += " nm \r\n起始波长(理论): ";
  AppendFixed4(out, result.startWavelength);
  out += " nm,终止波长(理论): ";
  AppendFixed4(out, result.endWavelength);
  out += " nm \r\n摄谱范围(理论): ";
  AppendFixed4(out, result.spectralRange);
  out += " nm";
  return out;
}

}  // namespace sorvane
