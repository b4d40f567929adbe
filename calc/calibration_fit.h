#pragma once

// Fits of the pixel → wavelength relation to calibration lines (pixel, wavelength pairs).
//
// The model fit: the physical parameters of PixelModel, starting from the nominal setting, by
// Levenberg–Marquardt (Eigen's port of MINPACK's lmder, with the analytic Jacobian), minimising
// the sum of squared wavelength residuals. The free parameters are chosen among
//   turn   the grating's rotation θ: α = θ − ψ and β = θ + ψ with the angle 2ψ between the
//          incident and diffracted beams fixed (reported in degrees, as α, β and as the centre
//          wavelength (sin α + sin β) / K, which falls on the detector at j0)
//   focal  f, mm, within ±25 % of nominal
//   tilt   δ, degrees, within ±30°
//   shift  j0, pixels, within a tenth of the pixel count
// Bounds are kept by the sine transform p = c + w × sin u of each bounded parameter, so the
// solver itself runs unconstrained; a parameter that ends within 1e-6 × w of a bound is reported
// on it (and its standard error then means little). Standard errors: s × sqrt of the diagonal of
// (JᵀJ)⁻¹ with J the Jacobian of the residuals in the parameters' units at the solution and
// s² = RSS / (n − k); correlations from the same matrix; two with |r| > 0.999 are warned about.
//
// The polynomial fit: λ(j) = Σ c_k T_k(t), k = 0 … degree (1 to 5), T_k the Chebyshev
// polynomials and t = (2j − 1) / (2h − 1) the offset normalised so that the first and last pixel
// are −1 and 1; least squares by column-pivoting Householder QR; the same errors and figures.
//
// Figures for both, per line: the residual fitted − given in nm, in pixels (where the fit puts
// the line's wavelength minus where it was measured) and, with a laser line, in cm-1 of Raman
// shift; RMS of each; the leave-one-out RMS: each line predicted by the fit of the others.
// Every fit needs one line more than it has free parameters.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pixel_model.h"

namespace sorvane {

enum class FitParameter : int { kTurn = 0, kFocal = 1, kTilt = 2, kShift = 3 };

struct FitParameterInfo {
  FitParameter parameter;
  std::string_view name;  // as --free and Python's free= take it, and the JSON key
  std::string_view unit;
};

inline constexpr std::array<FitParameterInfo, 4> kFitParameters{{
    {FitParameter::kTurn, "turn", "deg"},
    {FitParameter::kFocal, "focal", "mm"},
    {FitParameter::kTilt, "tilt", "deg"},
    {FitParameter::kShift, "shift", "px"},
}};

std::optional<FitParameter> FitParameterNamed(std::string_view name);
std::string_view NameOf(FitParameter parameter);

// One calibration line: where it was measured and what it is.
struct LinePair {
  double pixel = 0;  // from 1, fractional, as the pixel table counts
  double wavelength = 0;  // nm
};

struct LineResidual {
  double pixel = 0;  // measured
  double wavelength = 0;  // given, nm
  double fitted = 0;  // the fit's wavelength at the measured pixel, nm
  double nm = 0;  // fitted − wavelength
  double px = 0;  // the fit's pixel for wavelength − pixel
  std::optional<double> cm1;  // Raman shift of fitted − of wavelength, cm-1; with a laser
  double looNm = 0;  // the same, from the fit of the other lines
  double looPx = 0;
};

struct FitFigures {
  std::vector<LineResidual> lines;  // in the order given
  double rmsNm = 0;
  double rmsPx = 0;
  std::optional<double> rmsCm1;
  double looRmsNm = 0;
  double looRmsPx = 0;
  std::vector<std::string> warnings;  // correlated parameters, bounds reached, no convergence
};

struct ModelFit {
  PixelModel model;  // fitted; the parameters not free keep their nominal values
  std::vector<FitParameter> free;  // in kFitParameters order
  std::vector<double> values;  // per free parameter, in its unit: turn as θ − θ nominal, deg
  std::vector<double> errors;  // standard errors, same units
  std::vector<std::vector<double>> correlation;  // free × free
  std::vector<bool> onBound;
  double centerWavelength = 0;  // (sin α + sin β) / K, nm
  double centerError = 0;  // its standard error (from the turn's), nm
  double alphaDeg = 0;
  double betaDeg = 0;
  FitFigures figures;
};

struct PolyFit {
  int degree = 3;
  int halfCount = 0;  // h of the detector, for the normalised offset
  std::vector<double> coefficients;  // c_0 … c_degree, nm
  std::vector<double> errors;
  std::vector<std::vector<double>> correlation;
  FitFigures figures;
};

// A fit, or the reason there is none (which names what is wrong).
template <typename T>
struct Fitted {
  std::optional<T> fit;
  std::string refusal;
};

// Checks shared by both fits: every figure finite, no two lines at one pixel or of one
// wavelength, at least needed lines. Empty when the lines make a fit.
std::string LineProblem(std::span<const LinePair> lines, std::size_t needed, std::string_view what);

// nominal: the model to start from (and the values of the parameters not free); free: any of the
// four, each once. laser: λ0 for the cm-1 residuals. leaveOneOut false skips the refits of the
// leave-one-out figures (they are left 0), for a caller that wants the parameters alone.
Fitted<ModelFit> FitModel(const PixelModel& nominal, std::span<const LinePair> lines,
                          std::span<const FitParameter> free, std::optional<double> laser = std::nullopt,
                          bool leaveOneOut = true);

Fitted<PolyFit> FitPolynomial(int halfCount, std::span<const LinePair> lines, int degree,
                              std::optional<double> laser = std::nullopt);

double PolyWavelength(const PolyFit& fit, double offset);
double PolyDispersion(const PolyFit& fit, double offset);  // dλ/dj, nm per pixel
// The offset where the polynomial reaches λ, found by Newton's method from the linear term's
// estimate; NaN when it does not converge (a wavelength the polynomial never takes).
double PolyOffset(const PolyFit& fit, double wavelength);

}  // namespace sorvane
