/*
 * Runs the grating equation solver and its input check on the texts a user could type, then on
 * plain numbers. The target selects which of alpha, beta and wavelength is computed, and the other
 * values feed the equation. Checking and solving are separate calls: the solver still answers for
 * inputs that the check refuses, and the check can accept a target for which the solver has no
 * result. Results are compared both as four-decimal text and as unrounded values.
 */
#include "calc/grating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/angle.h"

namespace sorvane {
namespace {

// The box texts as typed, followed by the expected text. The target's own box is normally left
// empty.
struct SolveCase {
  int target;
  int unit;
  const char* alpha;
  const char* beta;
  const char* wavelength;
  const char* order;
  const char* density;
  const char* text;
};

// Quotes the box texts so that an empty one or a trailing unit stays visible in the failure
// message.
std::string Describe(const SolveCase& c) {
  return "target " + std::to_string(c.target) + " unit " + std::to_string(c.unit) + " alpha '" + c.alpha +
         "' beta '" + c.beta + "' lambda '" + c.wavelength + "' m '" + c.order + "' N '" + c.density + "'";
}

// The equation is sin(alpha) + sin(beta) = m * N * lambda * 1e-6. In the first case the right side
// is 0.6 and sin(33.1 degrees) is 0.5461, so alpha is asin(0.0539) = 3.0896 degrees.
TEST(SolveGratingEquation, Results) {
  // Order "1.9" counts as 1 and an empty order as 0, which leaves sin(alpha) = -sin(beta) and so
  // -33.1. When solving for the wavelength, a zero divisor gives inf, or nan if the sines also add
  // up to 0.
  const SolveCase cases[] = {
      {kSolveAlpha, kDegrees, "", "33.1", "500", "1", "1200", "3.0896"},
      {kSolveBeta, kDegrees, "3.1", "", "500", "1", "1200", "33.0876"},
      {kSolveWavelength, kDegrees, "3.1", "33.1", "", "1", "1200", "500.1506"},
      {kSolveBeta, kRadians, "0.1", "", "500", "1", "1200", "0.5238"},
      {kSolveBeta, 5, "0.1", "", "500", "1", "1200", "0.5238"},  // any unit but 0 is radians
      {kSolveAlpha, kDegrees, "", "90", "500", "1", "1200", "-23.5782"},
      {kSolveAlpha, kDegrees, "", "90", "0", "1", "1200", "-90.0000"},
      // The target's own box is never read.
      {kSolveAlpha, kDegrees, "1e400", "33.1", "500", "1", "1200", "3.0896"},
      {kSolveWavelength, kDegrees, "3.1", "33.1", "-1", "1", "1200", "500.1506"},
      // Order text through the lenient integer reading.
      {kSolveAlpha, kDegrees, "", "33.1", "500", "1.9", "1200", "3.0896"},
      {kSolveAlpha, kDegrees, "", "33.1", "500", "", "1200", "-33.1000"},
      {kSolveAlpha, kDegrees, "", "33.1", "500", "0", "1200", "-33.1000"},
      {kSolveWavelength, kDegrees, "3.1", "33.1", "", "", "1200", "inf"},
      {kSolveWavelength, kDegrees, "0", "0", "", "0", "1200", "nan"},
      {kSolveWavelength, kDegrees, "3.1", "33.1", "", "1", "", "inf"},
      {kSolveWavelength, kRadians, "0.1", "0.5", "", "-1", "600", "-965.4316"},
      {kSolveAlpha, kDegrees, "", "0", "2000", "1", "1200", "nan"},  // asin(2.4)
      {kSolveAlpha, kDegrees, "", "33.1nm", "500 nm", "1st", "1200/mm", "3.0896"},
  };
  for (const auto& c : cases) {
    const auto s = SolveGratingEquation(c.target, c.unit, c.alpha, c.beta, c.wavelength, c.order, c.density);
    ASSERT_TRUE(s.has_value()) << Describe(c);
    EXPECT_EQ(c.target, s->target) << Describe(c);
    // Comparing text lets nan and inf be checked like ordinary results; as a double, NaN would not
    // equal itself.
    EXPECT_EQ(c.text, s->text) << Describe(c);
  }
}

// The tolerance is half a unit of the fourth decimal, the furthest that rounding can move the
// value. The inequality then shows that the value was not taken back from the rounded text.
TEST(SolveGratingEquation, ValueIsTheUnroundedResult) {
  const auto s = SolveGratingEquation(kSolveAlpha, kDegrees, "", "33.1", "500", "1", "1200");
  ASSERT_TRUE(s.has_value());
  EXPECT_NEAR(3.0896, s->value, 5e-5);
  EXPECT_NE(3.0896, s->value);
}

// Targets other than the three named ones return an empty optional, even with usable inputs.
TEST(SolveGratingEquation, NoResultForAnUnknownTarget) {
  for (int target : {-1, 3, 1000}) {
    EXPECT_FALSE(SolveGratingEquation(target, kDegrees, "1", "1", "500", "1", "1200").has_value()) << target;
  }
}

// Carries no order or density, because the check does not take them.
struct CheckCase {
  int target;
  int unit;
  const char* alpha;
  const char* beta;
  const char* wavelength;
  bool accepted;
};

// The limits are exact, with no tolerance: 1.5707963267948966 reads as the double nearest to pi/2
// and passes, while the next double up is refused. Negative zero compares equal to zero, so it
// passes too.
TEST(CheckGratingInput, RangeTest) {
  const CheckCase cases[] = {
      {kSolveAlpha, kDegrees, "", "90", "500", true},
      {kSolveAlpha, kDegrees, "", "90.00000000000001", "500", false},
      {kSolveAlpha, kRadians, "", "1.5707963267948966", "500", true},
      {kSolveAlpha, kRadians, "", "1.5707963267948968", "500", false},
      {kSolveAlpha, kRadians, "", "1.5708", "500", false},
      {kSolveBeta, kRadians, "1.5707963267948966", "", "500", true},
      {kSolveBeta, kRadians, "1.5708", "", "500", false},
      {kSolveAlpha, kDegrees, "", "0", "500", true},
      {kSolveAlpha, kDegrees, "", "-0", "500", true},
      {kSolveAlpha, kDegrees, "", "-0.0001", "500", false},
      {kSolveBeta, kDegrees, "-0.0001", "", "500", false},
      {kSolveAlpha, kDegrees, "", "", "500", true},
      {kSolveAlpha, kDegrees, "", "abc", "", true},
      {kSolveAlpha, kDegrees, "", "1e400", "500", false},
      {kSolveAlpha, kDegrees, "", "-1e400", "500", false},
      // Only the given angle is tested; the target's own box may hold anything.
      {kSolveAlpha, kDegrees, "500", "33.1", "500", true},
      {kSolveBeta, kDegrees, "3.1", "-20", "500", true},
      // The wavelength must not be negative under targets 0 and 1; fractions pass.
      {kSolveAlpha, kDegrees, "", "33.1", "-1", false},
      {kSolveBeta, kDegrees, "3.1", "", "-1", false},
      {kSolveBeta, kDegrees, "3.1", "", "-0", true},
      {kSolveBeta, kDegrees, "3.1", "", "0.5", true},
      // Target 2 tests nothing.
      {kSolveWavelength, kDegrees, "-5", "100", "-1", true},
      // Any other target runs the wavelength test alone.
      {3, kDegrees, "-5", "100", "500", true},
      {3, kDegrees, "", "", "-1", false},
      {-1, kDegrees, "", "", "-1", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.accepted, CheckGratingInput(c.target, c.unit, c.alpha, c.beta, c.wavelength))
        << "target " << c.target << " unit " << c.unit << " alpha '" << c.alpha << "' beta '" << c.beta
        << "' lambda '" << c.wavelength << "'";
  }
}

// The value forms are what the text forms run after reading their texts; numbers no text can
// spell (NaN) go through like any other.
TEST(SolveGratingValues, NonFiniteValuesGoThrough) {
  // The braces in these calls list alpha, beta, wavelength, order and density. Infinity, unlike
  // NaN, does compare as outside a bound and is refused.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN fails neither bound, so the range test lets it through, and it reaches the result.
  EXPECT_TRUE(CheckGratingValues(kSolveBeta, kDegrees, {nan, 0, 500, 1, 1200}));
  EXPECT_TRUE(CheckGratingValues(kSolveBeta, kDegrees, {3.1, 0, nan, 1, 1200}));
  EXPECT_FALSE(CheckGratingValues(kSolveBeta, kDegrees, {inf, 0, 500, 1, 1200}));
  EXPECT_FALSE(CheckGratingValues(kSolveBeta, kDegrees, {3.1, 0, -inf, 1, 1200}));
  EXPECT_TRUE(std::isnan(SolveGratingValues(kSolveBeta, kDegrees, {nan, 0, 500, 1, 1200})->value));
  EXPECT_TRUE(std::isnan(SolveGratingValues(kSolveWavelength, kRadians, {0.1, 0.5, 0, 1, nan})->value));
  // Order -1 times density 0 is negative zero, so the positive sum of sines divided by it gives
  // minus infinity.
  EXPECT_EQ(-inf, SolveGratingValues(kSolveWavelength, kRadians, {0.1, 0.5, 0, -1, 0})->value);
  // The NaN sits in beta, the value being solved for, and must not reach the result.
  EXPECT_EQ("33.0876", SolveGratingValues(kSolveBeta, kDegrees, {3.1, nan, 500, 1, 1200})->text);
}

// Pins the wording shown for a refused input. It states the angle limits that RangeTest exercises,
// 0 to 90 degrees and 0 to pi/2 radians, so a change of limits has to be made in both places.
TEST(GratingMessage, Text) {
  EXPECT_EQ("中心波长为大于等于0的自然数,入射角,衍射角的范围为[0,90],弧度下[0,pi/2]", kGratingRangeMessage);
}

}  // namespace
}  // namespace sorvane
