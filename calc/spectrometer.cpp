#include "calc/spectrometer.h"

#include <cmath>
#include <cstring>
#include <string_view>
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

namespace {

// The report's fixed text around each number, in order: before the first, between each two, after
// the last.
constexpr std::string_view kReportPieces[] = {
    "中心位置处线色散: ", " nm/mm \r\n中心位置(平均)像素带宽: ", " nm \r\n中心位置处单色光带宽(FWHM): ",
    " nm \r\n起始波长(理论): ",  " nm,终止波长(理论): ",          " nm \r\n摄谱范围(理论): ",
    " nm"};

constexpr std::size_t kReportMaxChars = [] {
  std::size_t n = 6 * kFixed4MaxChars;
  for (std::string_view piece : kReportPieces) n += piece.size();
  return n;
}();

char* Put(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

}  // namespace

std::string FormatSpectrometerReport(const SpectrometerResult& result) {
  // Written whole on the stack, then copied once into a string of its exact length.
  char buf[kReportMaxChars];
  char* p = Put(buf, kReportPieces[0]);
  p = Put(WriteFixed4(p, result.linearDispersion), kReportPieces[1]);
  p = Put(WriteFixed4(p, result.pixelBandwidth), kReportPieces[2]);
  p = Put(WriteFixed4(p, result.fwhmBandwidth), kReportPieces[3]);
  p = Put(WriteFixed4(p, result.startWavelength), kReportPieces[4]);
  p = Put(WriteFixed4(p, result.endWavelength), kReportPieces[5]);
  p = Put(WriteFixed4(p, result.spectralRange), kReportPieces[6]);
  return std::string(buf, p);
}

}  // namespace sorvane
