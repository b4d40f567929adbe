/*
 * Binds measurement planning to Python. A call's arguments are gathered into a PlanRequest, the
 * core plans it with the GIL released, and a refusal it returns becomes a ValueError. Otherwise
 * the plan goes back as value types. Their attributes and their to_dict both read the core's field
 * tables through one list of getters, so the two views of a figure cannot differ. DefinePlan
 * registers the types before the function that returns them.
 */
#include "python/plan.h"

#include <pybind11/stl.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/plan.h"
#include "python/arguments.h"
#include "python/calc_values.h"
#include "python/fields.h"
#include "python/signature.h"
#include "python/value_type.h"

namespace py = pybind11;

namespace sorvane::python {

// Explicit specialisations have to be declared before anything instantiates the template for that
// type, so these stay above the binding code. Tie takes auto&, so one function serves both uses: a
// const target yields const references, a mutable one yields references that can be assigned
// through. raisedByEdge is tied although it has no docstring among the attributes below.
template <>
struct ValueMembers<PlanTarget> {
  static constexpr const char* kName = "PlanTarget";
  static auto Tie(auto& v) {
    return std::tie(v.fromNm, v.toNm, v.fromShift, v.toShift, v.laser, v.edgeNm, v.raisedByEdge);
  }
};

// The input and the whole result are tied next to the derived figures, so code that walks the
// tuple must also handle those two types. The margins in nm and cm-1 are tied too, though the
// docstrings below cover the margins in pixels alone.
template <>
struct ValueMembers<PlanWindow> {
  static constexpr const char* kName = "PlanWindow";
  static auto Tie(auto& v) {
    return std::tie(v.input, v.result, v.centerWavelength, v.alphaDeg, v.betaDeg, v.startWavelength, v.endWavelength,
                    v.startShift, v.endShift, v.overlapPixelsPrevious, v.overlapNm, v.overlapPixelsNext,
                    v.marginLowPixels, v.marginHighPixels, v.marginLowNm, v.marginHighNm, v.marginLowCm1,
                    v.marginHighCm1);
  }
};

// The members are themselves values of the two types above, so handling a Plan this way relies on
// their specialisations.
template <>
struct ValueMembers<Plan> {
  static constexpr const char* kName = "Plan";
  static auto Tie(auto& v) { return std::tie(v.target, v.oneWindow, v.windows); }
};

namespace {

// Both branches need one common type, hence the float wrapped as an object. An empty figure
// becomes None, which keeps it distinct from a real 0.0.
py::object Optional(const std::optional<double>& v) { return v ? py::object(py::float_(*v)) : py::none(); }

// The length is passed along because a string_view need not end in a null character.
py::str Key(std::string_view key) { return {key.data(), key.size()}; }

// Docstrings of the attributes, in the order of the core's field tables.
constexpr std::array<const char*, kPlanTargetFields.size()> kTargetDocs{
    "The range's low end planned, nm (the filter edge when it raised the one given).",
    "The range's high end, nm.",
    "The low end as a Raman shift from the laser line, cm-1 (None without a laser).",
    "The high end as a Raman shift, cm-1 (None without a laser).",
    "The laser line, nm (None without one).",
    "The filter edge, nm (None without one).",
};

// Texts are paired with the core's fields by position alone, so a field added or moved there needs
// the same change here. Too many texts fail to compile, but too few compile and leave null
// pointers at the end.
constexpr std::array<const char*, kPlanWindowFields.size()> kWindowDocs{
    "The setting's centre wavelength, nm; on the custom row the centre pixel's wavelength.",
    "Incidence angle α at this setting, degrees.",
    "Diffraction angle β at this setting, degrees.",
    "Wavelength at the first pixel, nm.",
    "Wavelength at the last pixel, nm.",
    "Raman shift at the first pixel, cm-1 (None without a laser).",
    "Raman shift at the last pixel, cm-1 (None without a laser).",
    "Pixels of this detector that the previous window sees too (None on the first window).",
    "Pixels of this detector that the next window sees too (None on the last window).",
    "Wavelengths shared with the previous window, nm (None on the first window).",
    "Pixels from the first pixel to the range's low end (only on the first window).",
    "Pixels from the range's high end to the last pixel (only on the last window).",
};

// The attributes from the core's key tables: one getter per entry.
template <std::size_t I>
py::object TargetFigure(const PlanTarget& t) {
  // The index is a template argument, so each entry gets a function of its own with nothing to
  // capture: TargetFigure<0> reads the first field of the table, TargetFigure<1> the second.
  return Optional(PlanTargetFigure(t, kPlanTargetFields[I].field));
}
template <std::size_t I>
py::object WindowFigure(const PlanWindow& w) {
  return Optional(PlanWindowFigure(w, kPlanWindowFields[I].field));
}

// The tables' keys view literals, so each one's data is a terminated C string.
const std::vector<Field<PlanTarget>>& TargetFields() {
  static const std::vector<Field<PlanTarget>> fields = []<std::size_t... I>(std::index_sequence<I...>) {
    // The last value says whether repr shows the attribute: for a target that is all of them,
    // while a window asks ShownInRepr.
    return std::vector<Field<PlanTarget>>{{kPlanTargetFields[I].key.data(), kTargetDocs[I], TargetFigure<I>, true}...};
  }(std::make_index_sequence<kPlanTargetFields.size()>{});
  return fields;
}

// repr shows the setting and what the window covers.
constexpr bool ShownInRepr(PlanWindowField f) {
  return f == PlanWindowField::kCenterWavelength || f == PlanWindowField::kStartWavelength ||
         f == PlanWindowField::kEndWavelength;
}

const std::vector<Field<PlanWindow>>& WindowFields() {
  static const std::vector<Field<PlanWindow>> fields = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::vector<Field<PlanWindow>>{
        {kPlanWindowFields[I].key.data(), kWindowDocs[I], WindowFigure<I>, ShownInRepr(kPlanWindowFields[I].field)}...};
  }(std::make_index_sequence<kPlanWindowFields.size()>{});
  return fields;
}

// Uses the same getters as the attributes. A figure that does not apply keeps its key with the
// value None, so the dicts of two windows have the same keys, and Python keeps them in table
// order.
template <typename T>
py::dict DictOf(const std::vector<Field<T>>& fields, const T& v) {
  py::dict d;
  for (const Field<T>& f : fields) d[f.name] = f.get(v);
  return d;
}

// The plan as nested dicts and lists: the JSON of sorvane-calc plan.
py::dict PlanDict(const Plan& p) {
  py::dict d;
  d[Key(kPlanTargetKey)] = DictOf(TargetFields(), p.target);
  d[Key(kPlanOneWindowKey)] = py::bool_(p.oneWindow);
  py::list windows;
  for (const PlanWindow& w : p.windows) windows.append(DictOf(WindowFields(), w));
  d[Key(kPlanWindowsKey)] = windows;
  return d;
}

// The ends mean nothing without the unit: nm for kNm, cm-1 from the laser line for kShift. They
// are kept in the order given, with no check here that from is below to.
struct Range {
  PlanUnit unit;
  double from;
  double to;
};

// wavelengths=(from, to) or shifts=(from, to): exactly one, of two numbers.
Range RangeOf(const Arguments& a) {
  const bool byShift = a.Given("shifts");
  // Equal flags mean both or neither was given, and both cases are refused. An explicit None
  // counts as not given, so shifts=None with wavelengths=(500, 600) is accepted.
  if (byShift == a.Given("wavelengths")) {
    a.RefuseType("", "takes exactly one of wavelengths=(from, to) in nm and shifts=(from, to) in cm-1");
  }
  const char* name = byShift ? "shifts" : "wavelengths";
  // Numbers throws a logic_error on a parameter that is None, so it is asked just for the name
  // known to be given.
  const std::vector<double>& range = a.Numbers(name);
  if (range.size() != 2) a.Refuse(name, "must be two numbers (from, to), not " + std::to_string(range.size()));
  return {byShift ? PlanUnit::kShift : PlanUnit::kNm, range[0], range[1]};
}

// Arguments are read and refused first, then the core is asked. Everything Python holds is copied
// into the request here, because the planning runs without the GIL and must touch no Python
// object.
Plan PlanOf(const Arguments& a) {
  PlanRequest r;
  r.instrument = ReadInstrument(a);
  const Range range = RangeOf(a);
  r.unit = range.unit;
  r.from = range.from;
  r.to = range.to;
  r.laser = a.OptionalNumber("laser");
  r.overlap = a.Number("overlap");
  r.edge = a.OptionalNumber("edge");
  PlanOutcome out;
  {
    // Other Python threads can run while the core works. The braces end the release before the
    // outcome is looked at, so the GIL is held again by the time an error or a plan goes back to
    // Python.
    py::gil_scoped_release release;
    out = PlanMeasurement(r);
  }
  // The core reports a refusal as a value rather than by throwing, so it has to be tested before
  // the plan is used.
  if (out.refusal) throw py::value_error(PlanRefusalMessage(*out.refusal));
  // A member of a local is not moved implicitly on return; without std::move the windows would be
  // copied.
  return std::move(out.plan);
}

// A raw string, so line breaks and backslashes reach Python as written. The default of 20 for
// overlap is repeated from the signature in DefinePlan, and the two must change together.
constexpr const char* kPlanDoc = R"(Plan a measurement: the settings that cover a wanted range.

One window when the range fits, centred so both ends lie equally many pixels from the
detector's ends; otherwise the fewest windows, the first starting at the range's low end and
each next sharing at least ``overlap`` pixels of wavelengths with the one before on both
detectors. The setting is the centre wavelength, or on the custom row both angles moved
together (their difference kept). Each window's figures are those of
:func:`spectrometer` at its setting, bit for bit. The same plan as ``sorvane-calc plan``.

Parameters
----------
model, ccd : str
    As for :func:`spectrometer`.
wavelengths : (float, float), optional
    The range's low and high end, nm.
shifts : (float, float), optional
    The range as Raman shifts from ``laser``, cm-1. Exactly one of ``wavelengths`` and
    ``shifts`` is given.
laser : float, optional
    Laser line, nm; needed by ``shifts``, and adds shifts to every figure.
overlap : float
    Pixels neighbouring windows share, on both detectors (default 20).
edge : float, optional
    A long-pass filter's edge, in the range's unit: raises the range's low end to it.
density, alpha, beta, angle_unit, order, focal, pixel_size, pixels, slit
    As for :func:`spectrometer` (there is no ``center``: the plan chooses it).

Returns
-------
Plan
    ``target`` (``from_nm``, ``to_nm``, ``from_shift``, ``to_shift``, ``laser``, ``edge_nm``),
    ``one_window`` and ``windows``, each window with the keys of ``sorvane-calc plan
    --format json`` as attributes (None where a figure does not apply) and ``spectrometer()``.

Raises
------
ValueError
    The plan is refused (an empty range, a wavelength out of reach, an overlap of the whole
    detector...): the message of ``sorvane-calc plan``, naming the value. Also for a range that
    is not two numbers, or a name or integer out of range, as :func:`spectrometer`.
TypeError
    Neither or both of ``wavelengths`` and ``shifts``, or an argument of the wrong type.

Examples
--------
>>> p = sorvane.plan("Vorsa-750", shifts=(200, 3500), laser=532)
>>> len(p.windows), p.one_window
(5, False)
>>> p.windows[0].start_wavelength <= p.target.from_nm
True
>>> p.windows[1].spectrometer().start_wavelength == p.windows[1].start_wavelength
True
)";

constexpr const char* kToDictDoc = "The figures as a dict, keyed as the JSON of sorvane-calc plan.";

}  // namespace

// The target and window types are registered ahead of Plan because pybind11 writes a property's
// signature when it is defined, and a type it does not know yet would show under its C++ name.
void DefinePlan(py::module_& m) {
  py::class_<PlanTarget> target(m, "PlanTarget", "The range a plan covers; see plan().");
  DefineFields(target, "PlanTarget", TargetFields(), kToDictDoc);
  DefineValue<PlanTarget>(target);

  py::class_<PlanWindow> window(m, "PlanWindow", "One window of a plan: its setting and what it covers; see plan().");
  DefineFields(window, "PlanWindow", WindowFields(), kToDictDoc);
  DefineValue<PlanWindow>(window);
  // The two empty lists mean the method takes nothing but self. The calculation starts from the
  // window's input, not from its stored result.
  DefMethod<PlanWindow>(window, Signature("PlanWindow.spectrometer", {}, {}, true),
                        "The spectrometer(...) result at this window's setting: its report, coverage and pixel table.",
                        [](const PlanWindow& w, const Arguments&) { return Calculate(w.input); });

  py::class_<Plan> plan(m, "Plan", "A measurement plan, as returned by plan().");
  // The temporary string supplies a terminated name and lives until this call ends. The getter
  // returns a copy, so a target taken from a plan does not depend on the plan staying alive.
  plan.def_property_readonly(
      std::string(kPlanTargetKey).c_str(), [](const Plan& p) { return p.target; },
      "The range planned (after a filter edge raised its low end).");
  plan.def_property_readonly(
      std::string(kPlanOneWindowKey).c_str(), [](const Plan& p) { return p.oneWindow; },
      "True when one window covers the whole range.");
  // The vector is converted at each access, so Python gets a new list every time, and appending to
  // that list leaves the plan unchanged.
  plan.def_property_readonly(
      std::string(kPlanWindowsKey).c_str(), [](const Plan& p) { return p.windows; },
      "The windows, in order of wavelength.");
  DefMethod<Plan>(plan, Signature("Plan.to_dict", {}, {}, true),
                  "The plan as nested dicts and lists: the JSON of sorvane-calc plan.",
                  [](const Plan& p, const Arguments&) { return PlanDict(p); });
  // Gives the number of windows rather than their contents, for example
  // sorvane.Plan(one_window=False, windows=5).
  plan.def("__repr__", [](const Plan& p) {
    return "sorvane.Plan(one_window=" + std::string(p.oneWindow ? "True" : "False") +
           ", windows=" + std::to_string(p.windows.size()) + ")";
  });
  DefineValue<Plan>(plan);

  // The plan's own keywords come first, then the instrument's without center, which the plan
  // chooses. A name present in both lists would make the Signature constructor throw while the
  // module is being set up.
  Def(m,
      Signature("plan", InstrumentPositional(),
                Join({Numbers("wavelengths", None), Numbers("shifts", None), Number("laser", None),
                      Number("overlap", 20.0), Number("edge", None)},
                     Without(InstrumentKeywords(), {"center"}))),
      kPlanDoc, [](const Arguments& a) { return PlanOf(a); });
}

}  // namespace sorvane::python
