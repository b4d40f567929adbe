#include "calc/plan.h"

#include <cmath>

namespace sorvane {

PlanOutcome PlanMeasurement(const PlanRequest& request) {
  // Not yet planned: every request is refused until the solver lands.
  PlanOutcome out;
  out.refusal = PlanRefusal{PlanRefusalKind::kNoSetting, PlanValue::kRange, request.from, request.unit, std::nullopt};
  return out;
}

double PixelPosition(const PixelTable& /*table*/, double /*wavelength*/) { return std::nan(""); }

std::string PlanRefusalMessage(const PlanRefusal& /*refusal*/, PlanLanguage /*language*/) { return "no plan"; }

std::optional<double> PlanTargetFigure(const PlanTarget& t, PlanTargetField field) {
  switch (field) {
    case PlanTargetField::kFromNm:
      return t.fromNm;
    case PlanTargetField::kToNm:
      return t.toNm;
    case PlanTargetField::kFromShift:
      return t.fromShift;
    case PlanTargetField::kToShift:
      return t.toShift;
    case PlanTargetField::kLaser:
      return t.laser;
    case PlanTargetField::kEdgeNm:
      return t.edgeNm;
  }
  return std::nullopt;
}

std::optional<double> PlanWindowFigure(const PlanWindow& w, PlanWindowField field) {
  switch (field) {
    case PlanWindowField::kCenterWavelength:
      return w.centerWavelength;
    case PlanWindowField::kAlphaDeg:
      return w.alphaDeg;
    case PlanWindowField::kBetaDeg:
      return w.betaDeg;
    case PlanWindowField::kStartWavelength:
      return w.startWavelength;
    case PlanWindowField::kEndWavelength:
      return w.endWavelength;
    case PlanWindowField::kStartShift:
      return w.startShift;
    case PlanWindowField::kEndShift:
      return w.endShift;
    case PlanWindowField::kOverlapPixelsPrevious:
      return w.overlapPixelsPrevious;
    case PlanWindowField::kOverlapPixelsNext:
      return w.overlapPixelsNext;
    case PlanWindowField::kOverlapNm:
      return w.overlapNm;
    case PlanWindowField::kMarginLowPixels:
      return w.marginLowPixels;
    case PlanWindowField::kMarginHighPixels:
      return w.marginHighPixels;
  }
  return std::nullopt;
}

}  // namespace sorvane
