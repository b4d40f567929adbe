#include "python/arguments.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "calc/angle.h"
#include "calc/grating.h"
#include "calc/setup.h"
#include "calc/waveconv.h"
#include "presets/presets.h"

namespace py = pybind11;

namespace sorvane::python {
namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

template <std::size_t N>
std::string NameList(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + Quoted(names[i]);
  return out;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

template <std::size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<int>(it - names.begin());
}

constexpr std::array<std::string_view, 2> kAngleUnitNames{"deg", "rad"};
constexpr std::array<std::string_view, 3> kSolveNames{"alpha", "beta", "wavelength"};
constexpr std::array<std::string_view, 3> kWaveUnitNames{"nm", "cm-1", "ev"};
static_assert(kSolveAlpha == 0 && kSolveBeta == 1 && kSolveWavelength == 2);
static_assert(kNm == 0 && kWavenumber == 1 && kEv == 2);
static_assert(kDegrees == 0 && kRadians == 1);

int Named(std::optional<int> index, const char* argument, std::string_view given, const std::string& valid) {
  if (!index) throw py::value_error("unknown " + std::string(argument) + " " + Quoted(given) + "; use " + valid);
  return *index;
}

}  // namespace

int ToInt(const IntArg& arg, const char* name, int min, int max) {
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(arg.value.ptr(), &overflow);
  if (v == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow != 0 || v < min || v > max) {
    throw py::value_error(std::string(name) + " must be an integer from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", not " + std::string(py::repr(arg.value)));
  }
  return static_cast<int>(v);
}

std::optional<int> ToInt(const std::optional<IntArg>& arg, const char* name, int min, int max) {
  if (!arg) return std::nullopt;
  return ToInt(*arg, name, min, max);
}

int ModelRow(const std::string& name) {
  return Named(SpectrometerModelRow(name), "model", name,
               NameList(SpectrometerModelNames) + " (or " + Quoted(CustomModelAlias) + ")");
}

int DetectorRow(const std::string& name) { return Named(CcdRow(name), "ccd", name, NameList(CcdNames)); }

int AngleUnitOf(const std::string& name, const char* argument) {
  return Named(IndexOf(kAngleUnitNames, Lower(name)), argument, name, NameList(kAngleUnitNames));
}

int SolveForOf(const std::string& name) { return Named(IndexOf(kSolveNames, Lower(name)), "solve", name, NameList(kSolveNames)); }

int WaveUnitOf(const std::string& name, const char* argument) {
  return Named(IndexOf(kWaveUnitNames, Lower(name)), argument, name, NameList(kWaveUnitNames));
}

py::list ModelNameList() {
  py::list out;
  for (std::string_view n : SpectrometerModelNames) out.append(py::str(n.data(), n.size()));
  return out;
}

py::list DetectorNameList() {
  py::list out;
  for (std::string_view n : CcdNames) out.append(py::str(n.data(), n.size()));
  return out;
}

}  // namespace sorvane::python
