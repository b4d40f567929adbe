#pragma once

// The module's vocabulary on top of the argument reader (signature.h): names to list rows and
// unit indices, and the spectrometer's keywords that every function taking an instrument shares.
// Every refusal is a ValueError whose first line names the function and the argument.

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/spectrometer.h"
#include "python/signature.h"

namespace sorvane::python {

// Model list row for the text parameter `name` (a model's name or "custom"); ValueError listing
// the names otherwise.
int ModelRow(const Arguments& a, std::string_view name = "model");
// Detector list row; ValueError listing the names otherwise.
int DetectorRow(const Arguments& a, std::string_view name = "ccd");
// "deg" or "rad", any case, as kDegrees / kRadians; ValueError otherwise.
int AngleUnitOf(const Arguments& a, std::string_view name = "angle_unit");
// "alpha", "beta" or "wavelength", any case, as a SolveFor; ValueError otherwise.
int SolveForOf(const Arguments& a, std::string_view name = "solve");
// "nm", "cm-1" or "ev", any case, as a WaveUnit; ValueError otherwise.
int WaveUnitOf(const Arguments& a, std::string_view name);

// The names the lists show, in list order.
pybind11::list ModelNameList();
pybind11::list DetectorNameList();

// One Calculate: what went in and what came out, so that coverage and the pixel table are
// computed on exactly the input the report came from. Python's SpectrometerResult.
struct Calculation {
  SpectrometerInput input;
  SpectrometerResult result;
};

// model and ccd, positional, as the page starts.
std::vector<Param> InstrumentPositional();
// density, alpha, beta, angle_unit, order, center, focal, pixel_size, pixels, slit: each
// replaces one box of the page (None keeps the loaded value). Trim with Without().
std::vector<Param> InstrumentKeywords();
// The input those give; a keyword the signature left out counts as None. pixelCount: the keyword
// the pixel count is read from (calibrate's own `pixels` are its lines').
SpectrometerInput ReadInstrument(const Arguments& a, std::string_view pixelCount = "pixels");
Calculation Calculate(const SpectrometerInput& input);

}  // namespace sorvane::python
