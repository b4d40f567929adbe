/*
 * Turns a calibration request into a fitted relation between detector offset and wavelength, and
 * lays the result out as rows and named values for output. Calibrate gathers the line pairs,
 * either as given or by matching a lamp's lines to the measured peaks, then runs one of two fits
 * on them. It returns either a refusal text or a Calibration that holds the request, the pairs and
 * exactly one of model and poly. The conversions and the two listing functions choose their branch
 * by whether model is set, so they need a Calibration from a successful Calibrate.
 */
#include "calc/calibration.h"

#include <cmath>

#include "calc/air_vacuum.h"
#include "calc/lamps.h"
#include "calc/numtext.h"

namespace sorvane {

// Without a model, poly is dereferenced unchecked, so a Calibration with neither fit must not
// reach this or the two conversions below.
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
    if (request.peaks.size() > kMostPeaks) {
      out.refusal = std::to_string(request.peaks.size()) + " peaks are too many to identify lines in (at most " +
                    std::to_string(kMostPeaks) + "): raise the peak threshold";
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
    // The negated comparison also refuses NaN, for which a plain test for <= 0 would be false.
    if (!(request.tolerance > 0) || !std::isfinite(request.tolerance)) {
      out.refusal = "the match tolerance must be a positive number of pixels";
      return out;
    }
    // A copy, so the vacuum conversion changes this request's lines and not the lamp's own.
    std::vector<LampLine> lines(lamp->lines.begin(), lamp->lines.end());
    if (request.vacuum) {
      for (LampLine& l : lines) l.wavelength = AirToVacuum(l.wavelength);
    }
    // Identification runs with the default turn and focal even if the final fit frees less,
    // because the number of pairs is known only afterwards.
    Identification id = IdentifyLines(request.nominal, lines, request.peaks, free, request.tolerance);
    c.pairs = id.Pairs();
    // Only a detector without lamp lines is refused here; lines that are present but all unmatched
    // go on to the fit with no pairs.
    if (id.lines.empty()) {
      out.refusal = "no " + *request.lamp + " line falls on the detector at this setting";
      return out;
    }
    c.identification = std::move(id);
  } else {
    c.pairs = request.pairs;
  }
  // Two pairs drop the default to the turn alone, three keep turn and focal; a list the caller
  // gave is never cut down.
  if (defaultFree && c.pairs.size() <= 2) free = {FitParameter::kTurn};

  std::string prefix;
  // Puts the match count before a fit's refusal, such as "2 of the 9 ... matched a peak: ", so the
  // reader sees how few lines the fit had.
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

std::vector<CalibrationRow> CalibrationRows(const Calibration& c) {
  std::vector<CalibrationRow> rows;
  const FitFigures& f = c.Figures();
  const auto fromResidual = [&](const LineResidual& r) {
    CalibrationRow row;
    row.wavelength = r.wavelength;
    row.pixel = r.pixel;
    row.fitted = r.fitted;
    row.residualNm = r.nm;
    row.residualPx = r.px;
    row.residualCm1 = r.cm1;
    row.looNm = r.looNm;
    row.looPx = r.looPx;
    return row;
  };
  if (!c.identification) {
    for (const LineResidual& r : f.lines) rows.push_back(fromResidual(r));
    return rows;
  }
  // The fitted lines are the matched ones, in the identification's order.
  std::size_t next = 0;
  // next advances only on matched lines: with the first and third of three matched, they take
  // f.lines[0] and f.lines[1], and the second gets its wavelength without measured figures.
  // Reordering either list would attach residuals to the wrong line.
  for (const LineMatch& m : c.identification->lines) {
    CalibrationRow row;
    if (m.peak && next < f.lines.size()) {
      row = fromResidual(f.lines[next++]);
    } else {
      row.wavelength = m.wavelength;
    }
    row.intensity = m.intensity;
    row.predicted = m.predicted;
    row.blendedWith = m.blendedWith;
    row.rejectedPx = m.rejectedResidual;
    rows.push_back(row);
  }
  return rows;
}

std::vector<NamedValue> CalibrationParameters(const Calibration& c) {
  std::vector<NamedValue> out;
  if (c.model) {
    const ModelFit& m = *c.model;
    for (std::size_t i = 0; i < m.free.size(); ++i) {
      out.push_back({std::string(NameOf(m.free[i])), m.values[i], m.errors[i]});
    }
    // The turn is looked for only at the front of the free list, where its error is
    // errors.front(). Without it there, the three derived values carry no error.
    const bool turn = !m.free.empty() && m.free.front() == FitParameter::kTurn;
    out.push_back({"center_wavelength", m.centerWavelength,
                   turn ? std::optional<double>(m.centerError) : std::nullopt});
    out.push_back({"alpha_deg", m.alphaDeg, turn ? std::optional<double>(m.errors.front()) : std::nullopt});
    out.push_back({"beta_deg", m.betaDeg, turn ? std::optional<double>(m.errors.front()) : std::nullopt});
  } else {
    for (std::size_t k = 0; k < c.poly->coefficients.size(); ++k) {
      out.push_back({"c" + std::to_string(k), c.poly->coefficients[k], c.poly->errors[k]});
    }
  }
  return out;
}

}  // namespace sorvane
