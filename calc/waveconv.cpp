#include "calc/waveconv.h"

#include "calc/numtext.h"

namespace sorvane {
namespace {

constexpr double kNmPerCm = 10000000;
// Photon energy in eV times wavelength in nm, as the instrument software has always rounded it.
constexpr double kEnergyWavelength = 1242;

double ToWavenumber(double raw, double laser, int mode) {
  if (mode != kRelative) return kNmPerCm / raw;
  const double a = 1 / laser;
  const double b = 1 / raw;
  return (a - b) * kNmPerCm;
}

double ToWavelength(double raw, double laser, int mode) {
  if (mode != kRelative) return kNmPerCm / raw;
  const double numerator = laser * kNmPerCm;
  const double shift = laser * raw;
  return numerator / (kNmPerCm - shift);
}

}  // namespace

double WavelengthToWavenumber(std::string_view rawText, std::string_view laserText, int mode) {
  return ToWavenumber(TextToDouble(rawText), TextToDouble(laserText), mode);
}

double WavenumberToWavelength(std::string_view rawText, std::string_view laserText, int mode) {
  return ToWavelength(TextToDouble(rawText), TextToDouble(laserText), mode);
}

WaveConversion ConvertWaveValues(int fromUnit, int toUnit, int mode, double raw, double laser) {
  WaveConversion out;
  const double c = raw;
  double value = c;
  if (fromUnit == kNm && toUnit == kWavenumber) {
    // A Raman shift needs a wavelength beyond the laser line.
    if (mode == kRelative && laser >= c) {
      out.rejected = true;
      out.message = kLaserMessage;
      return out;
    }
    value = ToWavenumber(c, laser, mode);
  } else if (fromUnit == kNm && toUnit == kEv) {
    value = kEnergyWavelength / c;
  } else if (fromUnit == kWavenumber && toUnit == kNm) {
    value = ToWavelength(c, laser, mode);
  } else if (fromUnit == kWavenumber && toUnit == kEv) {
    value = kEnergyWavelength / ToWavelength(c, laser, mode);
  } else if (fromUnit == kEv && toUnit == kNm) {
    value = kEnergyWavelength / c;
  } else if (fromUnit == kEv && toUnit == kWavenumber) {
    // The wavenumber comes from the whole-nanometre wavelength as the page writes it into the raw
    // box and reads it back.
    out.roundedText = FormatFixed0(kEnergyWavelength / c);
    out.roundedWavelength = TextToDouble(out.roundedText);
    value = ToWavenumber(out.roundedWavelength, laser, mode);
  }
  out.value = value;
  out.text = FormatFixed4(value);
  return out;
}

WaveConversion ConvertWaveValue(int fromUnit, int toUnit, int mode, std::string& rawText,
                                std::string_view laserText) {
  WaveConversion out = ConvertWaveValues(fromUnit, toUnit, mode, TextToDouble(rawText), TextToDouble(laserText));
  if (!out.roundedText.empty()) rawText = out.roundedText;
  return out;
}

}  // namespace sorvane
