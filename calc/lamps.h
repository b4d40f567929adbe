#pragma once

// Calibration lamps: the lines of each that are strong enough to use between 200 and 1100 nm, as
// air wavelengths (standard air; AirToVacuum gives the vacuum ones) with relative intensities.
// The table itself, its source and the precision its figures carry are in lamps.cpp.

#include <optional>
#include <span>
#include <string_view>

namespace sorvane {

struct LampLine {
  double wavelength;  // nm, air
  double intensity;  // relative, on the source's scale for that element; 0 where none was taken
};

struct Lamp {
  std::string_view name;  // "neon", "argon", "mercury-argon", "krypton", "xenon"
  std::span<const LampLine> lines;  // in wavelength order
};

// Every lamp, in the order above.
std::span<const Lamp> Lamps();

// The lamp of that name (exact, lower case); nothing for any other.
std::optional<Lamp> LampNamed(std::string_view name);

// "neon, argon, mercury-argon, krypton or xenon", for messages.
std::string_view LampNameList();

}  // namespace sorvane
