#pragma once

// One calibration as sorvane-calc and the Python module ask for it: explicit (pixel, wavelength)
// pairs, or a lamp and the pixels of its measured peaks, which are identified first; then the
// model fit or the polynomial fit of the pairs. Every refusal names what is wrong.

#include <optional>
#include <string>
#include <vector>

#include "calc/calibration_fit.h"
#include "calc/calibration_identify.h"
#include "calc/pixel_model.h"

namespace sorvane {

enum class FitKind : int { kModel = 0, kPoly = 1 };

struct CalibrationRequest {
  PixelModel nominal;
  std::optional<double> laser;  // nm, for the cm-1 residuals
  std::vector<LinePair> pairs;  // explicit lines; or
  std::optional<std::string> lamp;  // a lamp (LampNamed) with
  std::vector<double> peaks;  // the pixels (from 1) of its peaks
  bool vacuum = false;  // the lamp's lines in vacuum wavelengths
  FitKind fit = FitKind::kModel;
  // Empty: turn and focal, or turn alone with two lines.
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

}  // namespace sorvane
