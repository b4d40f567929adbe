#include "calc/angle.h"

namespace sorvane {

// The grouping matters: (90 × π) ÷ 180 is exactly the double nearest to π/2.
double DegToRad(double degrees) { return (degrees * kPi) / 180; }

double RadToDeg(double radians) { return (radians * 180) / kPi; }

}  // namespace sorvane
