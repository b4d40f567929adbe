#pragma once

// Reading the module's arguments: names to list rows and unit indices, and integers checked
// against the range the core takes. Every refusal is a Python exception (TypeError from the
// casters, ValueError from here) whose text names the argument and what was given.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace sorvane::python {

// A Python int (or anything with __index__, such as numpy.int64) as given, not yet range-checked;
// a float or a str is no IntArg, so pybind11 refuses it with TypeError.
struct IntArg {
  pybind11::int_ value;
};

// The value as an int from min to max; ValueError naming the argument otherwise.
int ToInt(const IntArg& arg, const char* name, int min, int max);
std::optional<int> ToInt(const std::optional<IntArg>& arg, const char* name, int min, int max);

// Model list row for a model's name or "custom"; ValueError listing the names otherwise.
int ModelRow(const std::string& name);
// Detector list row; ValueError listing the names otherwise.
int DetectorRow(const std::string& name);
// "deg" or "rad", any case, as kDegrees / kRadians; ValueError otherwise.
int AngleUnitOf(const std::string& name, const char* argument);
// "alpha", "beta" or "wavelength", any case, as a SolveFor; ValueError otherwise.
int SolveForOf(const std::string& name);
// "nm", "cm-1" or "ev", any case, as a WaveUnit; ValueError otherwise.
int WaveUnitOf(const std::string& name, const char* argument);

// The names the lists show, in list order.
pybind11::list ModelNameList();
pybind11::list DetectorNameList();

}  // namespace sorvane::python

namespace pybind11::detail {

template <>
struct type_caster<sorvane::python::IntArg> {
  PYBIND11_TYPE_CASTER(sorvane::python::IntArg, const_name("int"));

  bool load(handle src, bool /*convert*/) {
    // bool is an int in Python and reads as 0 or 1; a float is refused even when whole.
    if (!src || PyFloat_Check(src.ptr()) || !PyIndex_Check(src.ptr())) return false;
    PyObject* index = PyNumber_Index(src.ptr());
    if (index == nullptr) {
      PyErr_Clear();
      return false;
    }
    value.value = reinterpret_steal<int_>(index);
    return true;
  }

  static handle cast(const sorvane::python::IntArg& arg, return_value_policy, handle) {
    return arg.value.inc_ref();
  }
};

}  // namespace pybind11::detail
