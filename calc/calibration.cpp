#include "calc/calibration.h"

#include <cmath>

#include "calc/air_vacuum.h"
#include "calc/lamps.h"
#include "calc/numtext.h"

namespace sorvane {

double Calibration::Wavelength(double offset) const {
  return model ? ModelWavelength(model->model, offset) : PolyWavelength(*poly, offset);
}

double Calibration::Dispersion(double offset) const {
  return model ? ModelDispersion(model->model, offset) : PolyDispersion(*poly, offset);
}

double Calibration::Offset(double wavelength) const {
  return model ? ModelOffset(model->model, wavelength).offset : PolyOffset(*poly, wavelength);
}

Fitted<Calibration> Calibrate(const CalibrationRequest& request) {
  Fitted<Calibration> out;
  Calibration c;
  c.request = request;
  std::vector<FitParameter> free = request.free;
  const bool defaultFree = free.empty();
  if (defaultFree) free = {FitParameter::kTurn, FitParameter::kFocal};

  if (request.lamp) {
    const std::optional<Lamp> lamp = LampNamed(*request.lamp);
    if (!lamp) {
      out.refusal = "unknown lamp \"" + *request.lamp + "\"; the lamps are " + std::string(LampNameList());
      return out;
    }
    if (request.peaks.empty()) {
      out.refusal = "no peaks were given to identify the " + *request.lamp + " lines in";
      return out;
    }
    for (std::size_t i = 0; i < request.peaks.size(); ++i) {
      if (!std::isfinite(request.peaks[i])) {
        std::string v;
        AppendShortest(v, request.peaks[i]);
        out.refusal = "peak " + std::to_string(i + 1) + ": the pixel " + v + " is not finite";
        return out;
      }
    }
    if (!(request.tolerance > 0) || !std::isfinite(request.tolerance)) {
      out.refusal = "the match tolerance must be a positive number of pixels";
      return out;
    }
    std::vector<LampLine> lines(lamp->lines.begin(), lamp->lines.end());
    if (request.vacuum) {
      for (LampLine& l : lines) l.wavelength = AirToVacuum(l.wavelength);
    }
    Identification id = IdentifyLines(request.nominal, lines, request.peaks, free, request.tolerance);
    c.pairs = id.Pairs();
    if (id.lines.empty()) {
      out.refusal = "no " + *request.lamp + " line falls on the detector at this setting";
      return out;
    }
    c.identification = std::move(id);
  } else {
    c.pairs = request.pairs;
  }
  if (defaultFree && c.pairs.size() == 2) free = {FitParameter::kTurn};

  std::string prefix;
  if (c.identification) {
    prefix = std::to_string(c.pairs.size()) + " of the " + std::to_string(c.identification->lines.size()) + " " +
             *request.lamp + " lines on the detector matched a peak: ";
  }
  if (request.fit == FitKind::kModel) {
    Fitted<ModelFit> fit = FitModel(request.nominal, c.pairs, free, request.laser);
    if (!fit.fit) {
      out.refusal = prefix + fit.refusal;
      return out;
    }
    c.model = std::move(fit.fit);
  } else {
    Fitted<PolyFit> fit = FitPolynomial(request.nominal.halfCount, c.pairs, request.degree, request.laser);
    if (!fit.fit) {
      out.refusal = prefix + fit.refusal;
      return out;
    }
    c.poly = std::move(fit.fit);
  }
  out.fit = std::move(c);
  return out;
}

}  // namespace sorvane
