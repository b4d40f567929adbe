#include "calc/grating.h"

#include <cmath>

#include "calc/angle.h"
#include "calc/numtext.h"

namespace sorvane {
namespace {

// The double nearest to π/2, which is also what 90 degrees converts to.
constexpr double kUpperAngle = 1.5707963267948966;

double ReadAngle(std::string_view text, int angleUnit) {
  const double v = TextToDouble(text);
  return angleUnit == kDegrees ? DegToRad(v) : v;
}

bool AngleOutOfRange(std::string_view text, int angleUnit) {
  const double v = ReadAngle(text, angleUnit);
  return v > kUpperAngle || v < 0;
}

}  // namespace

bool CheckGratingInput(int target, int angleUnit, std::string_view alphaText, std::string_view betaText,
                       std::string_view wavelengthText) {
  bool outOfRange = false;
  if (target == kSolveAlpha) outOfRange = AngleOutOfRange(betaText, angleUnit);
  if (target == kSolveBeta) outOfRange = AngleOutOfRange(alphaText, angleUnit);
  if (target != kSolveWavelength && TextToDouble(wavelengthText) < 0) return false;
  return !outOfRange;
}

std::optional<GratingSolution> SolveGratingEquation(int target, int angleUnit, std::string_view alphaText,
                                                    std::string_view betaText, std::string_view wavelengthText,
                                                    std::string_view orderText, std::string_view densityText) {
  GratingSolution out;
  out.target = target;
  if (target == kSolveAlpha || target == kSolveBeta) {
    // One angle from the other: asin(m·N·λ·1e-6 − sin(given)).
    const double given = ReadAngle(target == kSolveAlpha ? betaText : alphaText, angleUnit);
    const int m = TextToInt(orderText);
    const double s = static_cast<double>(m) * 0.000001;
    const double k = TextToDouble(densityText) * s;
    const double p = TextToDouble(wavelengthText) * k;
    const double x = p - std::sin(given);
    double angle = std::asin(x);
    if (angleUnit == kDegrees) angle = RadToDeg(angle);
    out.value = angle;
  } else if (target == kSolveWavelength) {
    const double a = ReadAngle(alphaText, angleUnit);
    const double b = ReadAngle(betaText, angleUnit);
    const int m = TextToInt(orderText);
    const double s = static_cast<double>(m) * 0.000001;
    const double sum = std::sin(a) + std::sin(b);
    const double d = TextToDouble(densityText) * s;
    out.value = sum / d;
  } else {
    return std::nullopt;
  }
  out.text = FormatFixed4(out.value);
  return out;
}

}  // namespace sorvane
