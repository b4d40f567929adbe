#include "calc/waveconv.h"

#include "calc/numtext.h"

namespace sorvane {
namespace {

constexpr double kNmPerCm = 10000000;
// Photon energy in eV times wavelength in nm, as the instrument software has always rounded it.
constexpr double kEnergyWavelength = 1242;

}  // namespace

double WavelengthToWavenumber(std::string_view rawText, std::string_view laserText, int mode) {
  const double r = TextToDouble(rawText);
  if (mode != kRelative) return kNmPerCm / r;
  const double a = 1 / TextToDouble(laserText);
  const double b = 1 / r;
  return (a - b) * kNmPerCm;
}

double WavenumberToWavelength(std::string_view rawText, std::string_view laserText, int mode) {
  const double r = TextToDouble(rawText);
  if (mode != kRelative) return kNmPerCm / r;
  const double lz = TextToDouble(laserText);
  const double numerator = lz * kNmPerCm;
  const double shift = lz * r;
  return numerator / (kNmPerCm - shift);
}

WaveConversion ConvertWaveValue(int fromUnit, int toUnit, int mode, std::string& rawText,
                                std::string_view laserText) {
  WaveConversion out;
  const double c = TextToDouble(rawText);
  double value = c;
  if (fromUnit == kNm && toUnit == kWavenumber) {
    // A Raman shift needs a wavelength beyond the laser line.
    if (mode == kRelative && TextToDouble(laserText) >= c) {
      out.rejected = true;
      out.message = kLaserMessage;
      return out;
    }
    value = WavelengthToWavenumber(rawText, laserText, mode);
  } else if (fromUnit == kNm && toUnit == kEv) {
    value = kEnergyWavelength / c;
  } else if (fromUnit == kWavenumber && toUnit == kNm) {
    value = WavenumberToWavelength(rawText, laserText, mode);
  } else if (fromUnit == kWavenumber && toUnit == kEv) {
    value = kEnergyWavelength / WavenumberToWavelength(rawText, laserText, mode);
  } else if (fromUnit == kEv && toUnit == kNm) {
    value = kEnergyWavelength / c;
  } else if (fromUnit == kEv && toUnit == kWavenumber) {
    // The wavenumber comes from the whole-nanometre wavelength, which replaces the raw text.
    rawText = FormatFixed0(kEnergyWavelength / c);
    value = WavelengthToWavenumber(rawText, laserText, mode);
  }
  out.value = value;
  out.text = FormatFixed4(value);
  return out;
}

}  // namespace sorvane
