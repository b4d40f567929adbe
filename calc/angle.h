#pragma once

namespace sorvane {

// Unit of an angle as the unit lists and radio groups index it.
enum AngleUnit : int { kDegrees = 0, kRadians = 1 };

// The π every angle conversion uses; 90 degrees converts to exactly 1.5707963267948966.
inline constexpr double kPi = 3.141592653589793;

// (deg × π) ÷ 180, in that grouping.
double DegToRad(double degrees);
// (rad × 180) ÷ π, in that grouping.
double RadToDeg(double radians);

}  // namespace sorvane
