#pragma once

// The spectrometer page's input without the page: what it holds when the user picks a model and
// a detector after start-up, types into some boxes and presses Calculate. Tools that report the
// window's numbers (command line, scripting) build their input here, so they get the same bits.
//
// The page loads a model row into its values, derives the angles and keeps them in degrees
// (both units reset to degrees), loads the detector row, and shows every value in its box in the
// fifteen-digit form. Calculate reads the boxes back strictly, so what reaches
// CalculateSpectrometer is each shown text read back, not the loaded double. PageInput repeats
// that round trip for every value the page filled in; the preset values survive it unchanged, the
// derived angles come back rounded to 15 significant digits.

#include <optional>
#include <string_view>

#include "calc/angle.h"
#include "calc/spectrometer.h"

namespace sorvane {

// Text typed into the page's boxes, as the box's reading gives it (a double nearest to the
// decimal typed, an int). An unset field leaves the box as the page filled it.
struct PageOverrides {
  std::optional<double> density;  // lines/mm
  std::optional<double> alpha;  // in angleUnit
  std::optional<double> beta;  // in angleUnit
  // The unit list set for each angle given here (anything but kDegrees is radians); an angle not
  // given keeps the loaded degrees. Only the custom row's angles reach a result: for rows 0..3 the
  // calculation derives them again from density, order and centre wavelength.
  int angleUnit = kDegrees;
  std::optional<int> order;
  std::optional<double> centerWavelength;  // nm; reaches a result on rows 0..3 only
  std::optional<double> focalLength;  // mm
  std::optional<double> pixelSize;  // um
  std::optional<int> pixelCount;
  std::optional<double> slitWidth;  // um
};

// Model list row by its entry's name (SpectrometerModelNames), or CustomModelAlias for the custom
// row; exact match. Nothing for any other name.
std::optional<int> SpectrometerModelRow(std::string_view name);
// Detector list row by its entry's name (CcdNames); exact match.
std::optional<int> CcdRow(std::string_view name);

// The input of Calculate for model row modelRow (0..4) and detector row ccdRow, with overrides.
// Nothing for a model row outside 0..4 (the page's list has no such entry); a detector row
// outside 0..1 gives pixel size 0 and pixel count 0, as the page's lookup does.
std::optional<SpectrometerInput> PageInput(int modelRow, int ccdRow, const PageOverrides& overrides = {});

// A double as a bound box shows it and Calculate reads it back: the fifteen-digit form read
// strictly. A value whose text the box would reject (infinite or NaN) comes back unchanged.
double ShownAndReadBack(double value);

}  // namespace sorvane
