/*
 * Turns the text and number arguments of a Python call into list rows, unit indices and a complete
 * SpectrometerInput. A name is looked up in a fixed array, giving an optional index, and Named
 * unwraps it or refuses with the valid names. ReadInstrument settles the two rows first, then
 * gathers the overrides that PageInput applies to those rows. A value passes through as nullopt
 * when it is None or when the signature has no such keyword, so functions with trimmed signatures
 * can share the one reader.
 */
#include "python/arguments.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <optional>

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

// The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
// UTF-8 byte can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The match is exact, so callers that accept any case lower the text first: "RAD" becomes "rad"
// and gives 1.
template <std::size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<int>(it - names.begin());
}

constexpr std::array<std::string_view, 2> kAngleUnitNames{"deg", "rad"};
constexpr std::array<std::string_view, 3> kSolveNames{"alpha", "beta", "wavelength"};
constexpr std::array<std::string_view, 3> kWaveUnitNames{"nm", "cm-1", "ev"};
// Positions in the name arrays are returned directly as enum values, so reordering either side
// would silently select another unit or unknown.
static_assert(kSolveAlpha == 0 && kSolveBeta == 1 && kSolveWavelength == 2);
static_assert(kNm == 0 && kWavenumber == 1 && kEv == 2);
static_assert(kDegrees == 0 && kRadians == 1);

// Refuse has to throw here, because an empty index is dereferenced right after it.
int Named(const Arguments& a, std::optional<int> index, std::string_view name, const std::string& valid) {
  if (!index) a.Refuse("", "unknown " + std::string(name) + " " + ShortRepr(py::str(a.Text(name))) + "; use " + valid);
  return *index;
}

}  // namespace

// The text is passed on without lowering it. The alias is added to the message by hand since
// SpectrometerModelNames does not hold it.
int ModelRow(const Arguments& a, std::string_view name) {
  return Named(a, SpectrometerModelRow(a.Text(name)), name,
               NameList(SpectrometerModelNames) + " (or " + Quoted(CustomModelAlias) + ")");
}

int DetectorRow(const Arguments& a, std::string_view name) {
  return Named(a, CcdRow(a.Text(name)), name, NameList(CcdNames));
}

int AngleUnitOf(const Arguments& a, std::string_view name) {
  return Named(a, IndexOf(kAngleUnitNames, Lower(a.Text(name))), name, NameList(kAngleUnitNames));
}

int SolveForOf(const Arguments& a, std::string_view name) {
  return Named(a, IndexOf(kSolveNames, Lower(a.Text(name))), name, NameList(kSolveNames));
}

int WaveUnitOf(const Arguments& a, std::string_view name) {
  return Named(a, IndexOf(kWaveUnitNames, Lower(a.Text(name))), name, NameList(kWaveUnitNames));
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

std::vector<Param> InstrumentPositional() {
  return {Text("model", std::string(SpectrometerModelNames[0])), Text("ccd", std::string(CcdNames[0]))};
}

std::vector<Param> InstrumentKeywords() {
  return {Number("density", None),  Number("alpha", None),      Number("beta", None),
          Text("angle_unit", "deg"), Integer("order", None),     Number("center", None),
          Number("focal", None),     Number("pixel_size", None), Integer("pixels", None, 0, INT_MAX),
          Number("slit", None)};
}

SpectrometerInput ReadInstrument(const Arguments& a, std::string_view pixelCount) {
  // Has comes first because a keyword removed by Without() is absent from the signature.
  const auto number = [&](std::string_view name) { return a.Has(name) ? a.OptionalNumber(name) : std::nullopt; };
  const auto integer = [&](std::string_view name) { return a.Has(name) ? a.OptionalInt(name) : std::nullopt; };
  const int modelRow = ModelRow(a);
  const int ccdRow = DetectorRow(a);
  PageOverrides o;
  o.density = number("density");
  o.alpha = number("alpha");
  o.beta = number("beta");
  // The unit applies to alpha and beta alike, and is degrees where the signature has no
  // angle_unit.
  o.angleUnit = a.Has("angle_unit") ? AngleUnitOf(a) : kDegrees;
  o.order = integer("order");
  o.centerWavelength = number("center");
  o.focalLength = number("focal");
  o.pixelSize = number("pixel_size");
  o.pixelCount = integer(pixelCount);
  o.slitWidth = number("slit");
  return *PageInput(modelRow, ccdRow, o);  // the rows are valid ones
}

Calculation Calculate(const SpectrometerInput& input) { return {input, CalculateSpectrometer(input)}; }

}  // namespace sorvane::python
