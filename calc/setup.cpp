#include "calc/setup.h"

#include <cstddef>

#include "calc/numtext.h"
#include "presets/presets.h"

namespace sorvane {
namespace {

template <std::size_t N>
std::optional<int> RowOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> SpectrometerModelRow(std::string_view name) {
  if (name == CustomModelAlias) return CustomModelRow;
  return RowOf(SpectrometerModelNames, name);
}

std::optional<int> CcdRow(std::string_view name) { return RowOf(CcdNames, name); }

double ShownAndReadBack(double value) { return StrictTextToDouble(FormatShown15(value)).value_or(value); }

std::optional<SpectrometerInput> PageInput(int modelRow, int ccdRow, const PageOverrides& overrides) {
  if (modelRow < 0 || modelRow >= static_cast<int>(SpectrometerPresets.size())) return std::nullopt;

  // Loading a model: its values, both units back to degrees, the angles derived from what was
  // just loaded and kept in degrees.
  const SpectrometerPreset& preset = SpectrometerPresets[static_cast<std::size_t>(modelRow)];
  SpectrometerInput in;
  in.modelRow = modelRow;
  in.density = preset.density;
  in.alpha = preset.alpha;
  in.alphaUnit = kDegrees;
  in.beta = preset.beta;
  in.betaUnit = kDegrees;
  in.order = TruncateToInt(preset.order);
  in.centerWavelength = preset.centerWavelength;
  in.focalLength = preset.focalLength;
  in.slitWidth = preset.slitWidth;
  const GratingAngles angles = DeriveGratingAngles(in);
  in.alpha = RadToDeg(angles.alpha);
  in.beta = RadToDeg(angles.beta);

  // Loading a detector.
  const CcdPreset ccd = CcdPresetAt(ccdRow);
  in.pixelSize = ccd.pixelSize;
  in.pixelCount = TruncateToInt(ccd.pixelCount);

  // Shown in the boxes, read back at Calculate. The int boxes ("%d") read back unchanged.
  for (double* value : {&in.density, &in.alpha, &in.beta, &in.centerWavelength, &in.focalLength, &in.pixelSize,
                        &in.slitWidth}) {
    *value = ShownAndReadBack(*value);
  }

  // What the user typed replaces what the page showed.
  const PageOverrides& o = overrides;
  if (o.density) in.density = *o.density;
  if (o.alpha) {
    in.alpha = *o.alpha;
    in.alphaUnit = o.angleUnit;
  }
  if (o.beta) {
    in.beta = *o.beta;
    in.betaUnit = o.angleUnit;
  }
  if (o.order) in.order = *o.order;
  if (o.centerWavelength) in.centerWavelength = *o.centerWavelength;
  if (o.focalLength) in.focalLength = *o.focalLength;
  if (o.pixelSize) in.pixelSize = *o.pixelSize;
  if (o.pixelCount) in.pixelCount = *o.pixelCount;
  if (o.slitWidth) in.slitWidth = *o.slitWidth;
  return in;
}

}  // namespace sorvane
