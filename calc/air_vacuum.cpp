#include "calc/air_vacuum.h"

#include <cmath>

namespace sorvane {

double AirIndex(double vacuumWavelength) {
  const double s = 1000 / vacuumWavelength;
  const double s2 = s * s;
  return 1 + 0.0000834254 + 0.02406147 / (130 - s2) + 0.00015998 / (38.9 - s2);
}

double VacuumToAir(double vacuumWavelength) { return vacuumWavelength / AirIndex(vacuumWavelength); }

double AirToVacuum(double airWavelength) {
  if (!std::isfinite(airWavelength)) return airWavelength;
  // λvac = λair × n(λvac): n changes by about 1e-8 per nm here, so each step gains about eight
  // digits; six steps leave the fixed point or a two-value cycle in its last bit.
  double v = airWavelength * AirIndex(airWavelength);
  for (int i = 0; i < 6; ++i) {
    const double next = airWavelength * AirIndex(v);
    if (next == v) break;
    v = next;
  }
  return v;
}

}  // namespace sorvane
