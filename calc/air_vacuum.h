#pragma once

// Air and vacuum wavelengths: the refractive index of standard air (15 °C, 101 325 Pa, dry, 450 ppm
// CO2) as a function of the vacuum wavenumber s = 1000 / λvac (1/um),
//   n = 1 + 0.0000834254 + 0.02406147 / (130 − s²) + 0.00015998 / (38.9 − s²),
// and λair = λvac / n. Air to vacuum solves the same relation for λvac (a fixed-point iteration
// that converges to the last bit in a few steps), so the two are inverse to rounding. Meant for
// 200 nm and above, where the formula holds; below it the figures are still computed.

namespace sorvane {

// The refractive index of standard air at vacuum wavelength λvac, nm.
double AirIndex(double vacuumWavelength);

double VacuumToAir(double vacuumWavelength);  // nm → nm
double AirToVacuum(double airWavelength);  // nm → nm

}  // namespace sorvane
