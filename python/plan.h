#pragma once

// sorvane.plan and its result types (calc/plan.h), bound in a file of their own.

#include <pybind11/pybind11.h>

namespace sorvane::python {

// Adds Plan, PlanTarget, PlanWindow and plan() to the module (after SpectrometerResult, which a
// window's spectrometer() returns).
void DefinePlan(pybind11::module_& m);

}  // namespace sorvane::python
