#pragma once

// One calibration as sorvane-calc and the Python module ask for it: explicit (pixel, wavelength)
// pairs, or a lamp and the pixels of its measured peaks, which are identified first; then the
// model fit or the polynomial fit of the pairs. Every refusal names what is wrong.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "calc/calibration_fit.h"
#include "calc/calibration_identify.h"
#include "calc/pixel_model.h"

namespace sorvane {

enum class FitKind : int { kModel = 0, kPoly = 1 };

// More peaks than this are refused for identification: they are noise, not a lamp's lines, and
// the search for the spectrum's shift grows with their number.
inline constexpr std::size_t kMostPeaks = 5000;

struct CalibrationRequest {
  PixelModel nominal;
  std::optional<double> laser;  // nm, for the cm-1 residuals
  std::vector<LinePair> pairs;  // explicit lines; or
  std::optional<std::string> lamp;  // a lamp (LampNamed) with
  std::vector<double> peaks;  // the pixels (from 1) of its peaks
  bool vacuum = false;  // the lamp's lines in vacuum wavelengths
  FitKind fit = FitKind::kModel;
  // Empty: turn and focal, or the turn alone with two lines or fewer.
  std::vector<FitParameter> free;
  int degree = 3;
  double tolerance = kDefaultMatchTolerance;
};

struct Calibration {
  CalibrationRequest request;
  std::vector<LinePair> pairs;  // the lines fitted
  std::optional<Identification> identification;  // with a lamp
  std::optional<ModelFit> model;  // FitKind::kModel
  std::optional<PolyFit> poly;  // FitKind::kPoly

  const FitFigures& Figures() const { return model ? model->figures : poly->figures; }
  double Wavelength(double offset) const;  // nm at offset j
  double Dispersion(double offset) const;  // nm per pixel at offset j
  double Offset(double wavelength) const;  // j where λ lands; NaN when nowhere
  int HalfCount() const { return request.nominal.halfCount; }
};

Fitted<Calibration> Calibrate(const CalibrationRequest& request);

// One row of a calibration's line list: each line fitted and, with a lamp, each line on the
// detector that matched no peak (its measured figures empty).
struct CalibrationRow {
  double wavelength = 0;  // nm
  std::optional<double> intensity;  // with a lamp
  std::optional<double> pixel;  // measured; empty: unmatched
  std::optional<double> predicted;  // with a lamp: where the fit puts the line, pixel from 1
  std::optional<double> fitted;  // the fit's λ at the measured pixel, nm
  std::optional<double> residualNm;
  std::optional<double> residualPx;
  std::optional<double> residualCm1;  // with a laser
  std::optional<double> looNm;
  std::optional<double> looPx;
  std::optional<double> blendedWith;  // with a lamp: the line it blends with, nm (so unmatched)
  std::optional<double> rejectedPx;  // with a lamp: the pixel residual it was rejected with
};

std::vector<CalibrationRow> CalibrationRows(const Calibration& calibration);

// The columns of that list as every output names them (CSV header, JSON keys, the Python
// residuals dict), in this order.
struct CalibrationColumn {
  std::string_view key;
  std::optional<double> CalibrationRow::*member;  // null for the wavelength, which every row has
  bool laserOnly;
};
inline constexpr std::array<CalibrationColumn, 12> kCalibrationColumns{{
    {"wavelength_nm", nullptr, false},
    {"intensity", &CalibrationRow::intensity, false},
    {"pixel", &CalibrationRow::pixel, false},
    {"predicted_pixel", &CalibrationRow::predicted, false},
    {"fitted_nm", &CalibrationRow::fitted, false},
    {"residual_nm", &CalibrationRow::residualNm, false},
    {"residual_px", &CalibrationRow::residualPx, false},
    {"residual_cm1", &CalibrationRow::residualCm1, true},
    {"loo_residual_nm", &CalibrationRow::looNm, false},
    {"loo_residual_px", &CalibrationRow::looPx, false},
    {"blended_with_nm", &CalibrationRow::blendedWith, false},
    {"rejected_residual_px", &CalibrationRow::rejectedPx, false},
}};

inline std::optional<double> ColumnValue(const CalibrationRow& row, const CalibrationColumn& column) {
  return column.member ? row.*column.member : std::optional<double>(row.wavelength);
}

// The summary figures, named once for every output.
struct CalibrationFigure {
  std::string_view key;
  std::optional<double> (*get)(const FitFigures&);
};
inline constexpr std::array<CalibrationFigure, 5> kCalibrationFigures{{
    {"rms_nm", [](const FitFigures& f) -> std::optional<double> { return f.rmsNm; }},
    {"rms_px", [](const FitFigures& f) -> std::optional<double> { return f.rmsPx; }},
    {"rms_cm1", [](const FitFigures& f) { return f.rmsCm1; }},
    {"loo_rms_nm", [](const FitFigures& f) -> std::optional<double> { return f.looRmsNm; }},
    {"loo_rms_px", [](const FitFigures& f) -> std::optional<double> { return f.looRmsPx; }},
}};

// The fitted parameters under their names, with their standard errors: the model's free ones
// (turn, focal, tilt, shift) then center_wavelength, alpha_deg and beta_deg (the turn's other
// forms; their errors only the centre wavelength's); the polynomial's c0 … cN.
struct NamedValue {
  std::string name;
  double value = 0;
  std::optional<double> error;
};
std::vector<NamedValue> CalibrationParameters(const Calibration& calibration);

}  // namespace sorvane
