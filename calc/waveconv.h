#pragma once

#include <string>
#include <string_view>

namespace sorvane {

enum WaveUnit : int { kNm = 0, kWavenumber = 1, kEv = 2 };
enum WavenumberMode : int { kRelative = 0, kAbsolute = 1 };

inline constexpr std::string_view kLaserMessage = "原始值的波长要大于激光波长";

// mode 0 is relative to the laser line, anything else absolute (the laser text is then never read).
double WavelengthToWavenumber(std::string_view rawText, std::string_view laserText, int mode);
double WavenumberToWavelength(std::string_view rawText, std::string_view laserText, int mode);

struct WaveConversion {
  bool rejected = false;
  std::string_view message;  // kLaserMessage when rejected, empty otherwise
  double value = 0;  // in the to-unit
  std::string text;  // "%.4f" of value; empty when rejected
  // eV -> cm-1 only: the whole-nanometre wavelength text ("%.f" of 1242 / energy) the wavenumber
  // is computed from, and that text read back (TextToDouble), nm. Empty and 0 on every other path.
  std::string roundedText;
  double roundedWavelength = 0;
};

// On the eV -> cm-1 path rawText is replaced by the rounded wavelength text ("%.f" of 1242 / energy).
WaveConversion ConvertWaveValue(int fromUnit, int toUnit, int mode, std::string& rawText,
                                std::string_view laserText);

// The same conversion on values, for callers that hold numbers rather than box texts: raw and
// laser as TextToDouble reads the two texts. Infinite and NaN values go through unchanged.
WaveConversion ConvertWaveValues(int fromUnit, int toUnit, int mode, double raw, double laser);

}  // namespace sorvane
