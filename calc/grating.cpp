/*
 * Solves the grating equation for one angle or for the wavelength, and offers a separate range
 * test of the given values. The text forms only convert their strings and pass them to the value
 * forms, so both follow the same arithmetic. Solving does not run the test itself: a caller that
 * wants the range enforced calls the check first, with the same target and angle unit.
 */
#include "calc/grating.h"

#include <cmath>

#include "calc/angle.h"
#include "calc/numtext.h"

namespace sorvane {
namespace {

// The double nearest to π/2, which is also what 90 degrees converts to.
constexpr double kUpperAngle = 1.5707963267948966;

double InRadians(double angle, int angleUnit) { return angleUnit == kDegrees ? DegToRad(angle) : angle; }

// Both bounds are inclusive, so exactly 0 and 90 degrees pass. NaN fails both comparisons and
// counts as in range.
bool AngleOutOfRange(double angle, int angleUnit) {
  const double v = InRadians(angle, angleUnit);
  return v > kUpperAngle || v < 0;
}

// Each text read as the page reads it; reading is pure, so reading all of them up front gives
// what reading each at its use gives.
GratingValues ReadGratingTexts(std::string_view alphaText, std::string_view betaText, std::string_view wavelengthText,
                               std::string_view orderText, std::string_view densityText) {
  return {TextToDouble(alphaText), TextToDouble(betaText), TextToDouble(wavelengthText), TextToInt(orderText),
          TextToDouble(densityText)};
}

}  // namespace

bool CheckGratingValues(int target, int angleUnit, const GratingValues& v) {
  bool outOfRange = false;
  if (target == kSolveAlpha) outOfRange = AngleOutOfRange(v.beta, angleUnit);
  if (target == kSolveBeta) outOfRange = AngleOutOfRange(v.alpha, angleUnit);
  // A wavelength of 0 passes; when the wavelength is the unknown, its field is ignored.
  if (target != kSolveWavelength && v.wavelength < 0) return false;
  return !outOfRange;
}

bool CheckGratingInput(int target, int angleUnit, std::string_view alphaText, std::string_view betaText,
                       std::string_view wavelengthText) {
  // The check never looks at order or density, so what the empty texts read as has no effect.
  return CheckGratingValues(target, angleUnit, ReadGratingTexts(alphaText, betaText, wavelengthText, "", ""));
}

std::optional<GratingSolution> SolveGratingValues(int target, int angleUnit, const GratingValues& v) {
  GratingSolution out;
  out.target = target;
  if (target == kSolveAlpha || target == kSolveBeta) {
    // One angle from the other: asin(m·N·λ·1e-6 − sin(given)).
    const double given = InRadians(target == kSolveAlpha ? v.beta : v.alpha, angleUnit);
    const double s = static_cast<double>(v.order) * 0.000001;
    const double k = v.density * s;
    const double p = v.wavelength * k;
    // Order 1, 1200 lines/mm and 500 nm give p = 0.6; with the given angle 0 the result is
    // asin(0.6), about 36.8699 degrees.
    const double x = p - std::sin(given);
    // Beyond −1 to 1 no real angle fits and asin gives NaN, which is returned as the value of a
    // filled solution, not as an empty optional.
    double angle = std::asin(x);
    if (angleUnit == kDegrees) angle = RadToDeg(angle);
    out.value = angle;
  } else if (target == kSolveWavelength) {
    const double a = InRadians(v.alpha, angleUnit);
    const double b = InRadians(v.beta, angleUnit);
    const double s = static_cast<double>(v.order) * 0.000001;
    const double sum = std::sin(a) + std::sin(b);
    const double d = v.density * s;
    // Two angles of 30 degrees at order 1 and 1200 lines/mm give 1 / 0.0012, about 833.3333 nm.
    out.value = sum / d;
  } else {
    return std::nullopt;
  }
  out.text = FormatFixed4(out.value);
  return out;
}

std::optional<GratingSolution> SolveGratingEquation(int target, int angleUnit, std::string_view alphaText,
                                                    std::string_view betaText, std::string_view wavelengthText,
                                                    std::string_view orderText, std::string_view densityText) {
  return SolveGratingValues(target, angleUnit,
                            ReadGratingTexts(alphaText, betaText, wavelengthText, orderText, densityText));
}

}  // namespace sorvane
