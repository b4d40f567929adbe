#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

enum SolveFor : int { kSolveAlpha = 0, kSolveBeta = 1, kSolveWavelength = 2 };

inline constexpr std::string_view kGratingRangeMessage =
    "中心波长为大于等于0的自然数,入射角,衍射角的范围为[0,90],弧度下[0,pi/2]";

struct GratingSolution {
  int target = kSolveAlpha;
  double value = 0;  // an angle in the given angle unit, or a wavelength in nm
  std::string text;  // "%.4f" of value
};

// The given values of one solve, as numbers: what the page's texts read as (TextToDouble, and
// TextToInt for the order). Callers that hold numbers rather than box texts (scripting) use the
// value forms below; every value, infinite or NaN included, goes through unchanged.
struct GratingValues {
  double alpha = 0;  // in the angle unit
  double beta = 0;  // in the angle unit
  double wavelength = 0;  // nm
  int order = 0;
  double density = 0;  // lines/mm
};

// True when the solve may run. angleUnit 0 is degrees, anything else radians.
bool CheckGratingInput(int target, int angleUnit, std::string_view alphaText, std::string_view betaText,
                       std::string_view wavelengthText);

// Nothing for a target outside 0..2.
std::optional<GratingSolution> SolveGratingEquation(int target, int angleUnit, std::string_view alphaText,
                                                    std::string_view betaText, std::string_view wavelengthText,
                                                    std::string_view orderText, std::string_view densityText);

// The same test and solve on values; the text forms read their texts and call these.
bool CheckGratingValues(int target, int angleUnit, const GratingValues& values);
std::optional<GratingSolution> SolveGratingValues(int target, int angleUnit, const GratingValues& values);

}  // namespace sorvane
