#pragma once

// sorvane.lamp_lines, find_peaks and calibrate, with the Calibration they return.

#include <pybind11/pybind11.h>

namespace sorvane::python {

void DefineCalibration(pybind11::module_& m);

}  // namespace sorvane::python
