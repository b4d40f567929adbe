#pragma once

#include <string>

#include "calc/angle.h"

namespace sorvane {

struct SpectrometerInput {
  int modelRow = 0;  // 0..4; 4 is the custom row
  double density = 0;  // lines/mm
  double alpha = 0;  // in alphaUnit; custom row only
  int alphaUnit = kDegrees;
  double beta = 0;  // in betaUnit; custom row only
  int betaUnit = kDegrees;
  int order = 0;
  double centerWavelength = 0;  // nm; preset rows only
  double focalLength = 0;  // mm
  double pixelSize = 0;  // um
  int pixelCount = 0;
  double slitWidth = 0;  // um
};

struct GratingAngles {
  double alpha = 0;  // radians
  double beta = 0;  // radians
};

struct SpectrometerResult {
  double alpha = 0;  // radians
  double beta = 0;  // radians
  double linearDispersion = 0;  // nm/mm
  double pixelBandwidth = 0;  // nm
  double fwhmBandwidth = 0;  // nm
  double startWavelength = 0;  // nm
  double endWavelength = 0;  // nm
  double spectralRange = 0;  // nm
};

GratingAngles DeriveGratingAngles(const SpectrometerInput& input);
SpectrometerResult CalculateSpectrometer(const SpectrometerInput& input);
// Five lines joined by CR LF; lines 1-4 end with a blank before the break, line 5 with "nm".
std::string FormatSpectrometerReport(const SpectrometerResult& result);

}  // namespace sorvane
