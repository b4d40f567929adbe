// import sorvane: thin bindings over the calculation core. Every number comes from calc/; this
// file only reads arguments, calls the core and hands its values to Python.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/angle.h"
#include "calc/coverage.h"
#include "calc/grating.h"
#include "calc/numtext.h"
#include "calc/setup.h"
#include "calc/spectrometer.h"
#include "calc/waveconv.h"
#include "presets/presets.h"
#include "python/arguments.h"
#include "python/calc_values.h"
#include "python/calibration_bindings.h"
#include "python/docs.h"
#include "python/fields.h"
#include "python/memory_room.h"
#include "python/pixel_dict.h"
#include "python/plan.h"
#include "res/version.h"

namespace py = pybind11;

namespace sorvane::python {
namespace {

// Turns an empty optional into None and casts a value to its Python type. T may also be a
// std::vector, which pybind11/stl.h converts to a list.
template <typename T>
py::object Optional(const std::optional<T>& v) {
  return v ? py::cast(*v) : py::none();
}

// Passes the length along because a string_view need not end in a null character. Python decodes
// the bytes as UTF-8.
py::str Utf8(std::string_view s) { return {s.data(), s.size()}; }

// The one list behind the properties, to_dict() and repr() of SpectrometerResult; a new row shows
// up in the first two at once and in repr() only with kShown. The order of rows is the order of
// the dict's keys. The table is static because DefineFields captures it by reference in functions
// that run long after the import. The getters are lambdas without captures, as Field::get is a
// plain function pointer. Degrees and the report text are worked out anew on each read, from the
// stored result.
const std::vector<Field<Calculation>>& ResultFields() {
  static const std::vector<Field<Calculation>> fields{
      {"alpha", "Incidence angle α, radians (derived, or the custom row's typed angle).",
       [](const Calculation& c) -> py::object { return py::float_(c.result.alpha); }},
      {"beta", "Diffraction angle β, radians.",
       [](const Calculation& c) -> py::object { return py::float_(c.result.beta); }},
      {"alpha_deg", "Incidence angle α in degrees, as the page shows it.",
       [](const Calculation& c) -> py::object { return py::float_(RadToDeg(c.result.alpha)); }, kShown},
      {"beta_deg", "Diffraction angle β in degrees, as the page shows it.",
       [](const Calculation& c) -> py::object { return py::float_(RadToDeg(c.result.beta)); }, kShown},
      {"linear_dispersion", "Linear dispersion at the detector centre, nm/mm.",
       [](const Calculation& c) -> py::object { return py::float_(c.result.linearDispersion); }, kShown},
      {"pixel_bandwidth", "Bandwidth of one pixel at the centre, nm.",
       [](const Calculation& c) -> py::object { return py::float_(c.result.pixelBandwidth); }, kShown},
      {"fwhm_bandwidth", "Monochromatic bandwidth (FWHM) the entrance slit sets, nm.",
       [](const Calculation& c) -> py::object { return py::float_(c.result.fwhmBandwidth); }, kShown},
      {"start_wavelength", "Theoretical wavelength at the first pixel, nm.",
       [](const Calculation& c) -> py::object { return py::float_(c.result.startWavelength); }, kShown},
      {"end_wavelength", "Theoretical wavelength at the last pixel, nm.",
       [](const Calculation& c) -> py::object { return py::float_(c.result.endWavelength); }, kShown},
      {"spectral_range", "end_wavelength − start_wavelength, nm.",
       [](const Calculation& c) -> py::object { return py::float_(c.result.spectralRange); }, kShown},
      {"report", "The window's five-line report, exactly as it shows it (CR LF line ends).",
       [](const Calculation& c) -> py::object { return py::str(FormatSpectrometerReport(c.result)); }},
  };
  return fields;
}

// Has the signature of Field::get, so the table in CoverageFields() can name it directly. A
// missing overlap gives None for the whole attribute, not a dict full of None.
py::object HigherOrder(const CoverageSummary& s) {
  if (!s.higherOrder) return py::none();
  const HigherOrderOverlap& o = *s.higherOrder;
  py::dict d;
  d["order"] = o.order;
  d["from"] = o.from;
  d["to"] = o.to;
  d["longpass_clears"] = o.longpassClears;
  // These two can be None inside an existing overlap: the orders do overlap, but no long-pass
  // filter clears the higher one.
  d["longpass_min"] = Optional(o.longpassMin);
  d["longpass_max"] = Optional(o.longpassMax);
  return d;
}

// The counterpart for order m − 1. It has no long-pass keys, so code that handles both dicts alike
// must not expect them.
py::object LowerOrder(const CoverageSummary& s) {
  if (!s.lowerOrder) return py::none();
  py::dict d;
  d["order"] = s.lowerOrder->order;
  d["from"] = s.lowerOrder->from;
  d["to"] = s.lowerOrder->to;
  return d;
}

// Works as ResultFields() does, static for the same reason. Here most figures are optional, and
// Optional() already returns a py::object; getters that build another Python type name py::object
// as their return type, so that they still fit Field::get.
const std::vector<Field<CoverageSummary>>& CoverageFields() {
  using S = CoverageSummary;
  static const std::vector<Field<S>> fields{
      {"start_wavelength", "Wavelength of the first pixel, nm.",
       [](const S& s) { return Optional(s.startWavelength); }, kShown},
      {"end_wavelength", "Wavelength of the last pixel, nm.", [](const S& s) { return Optional(s.endWavelength); },
       kShown},
      {"start_wavenumber", "Absolute wavenumber of the first pixel, cm-1.",
       [](const S& s) { return Optional(s.startWavenumber); }},
      {"end_wavenumber", "Absolute wavenumber of the last pixel, cm-1.",
       [](const S& s) { return Optional(s.endWavenumber); }},
      {"laser", "The laser line as given, nm.", [](const S& s) { return Optional(s.laser); }, kShown},
      {"start_shift", "Raman shift at the first pixel, cm-1 (Stokes positive).",
       [](const S& s) { return Optional(s.startShift); }, kShown},
      {"end_shift", "Raman shift at the last pixel, cm-1.", [](const S& s) { return Optional(s.endShift); }, kShown},
      {"laser_in_window", "True when the laser line lies between the first and last pixel's wavelength.",
       [](const S& s) -> py::object { return s.laserInWindow ? py::object(py::bool_(*s.laserInWindow)) : py::none(); }},
      {"center_wavelength", "Wavelength of the centre pixel (offset 0), nm.",
       [](const S& s) { return Optional(s.centerWavelength); }, kShown},
      {"center_bandwidth", "Bandwidth of the centre pixel, nm.", [](const S& s) { return Optional(s.centerBandwidth); }},
      {"center_bandwidth_cm1", "Bandwidth of the centre pixel, cm-1.",
       [](const S& s) { return Optional(s.centerBandwidthCm1); }},
      {"higher_order",
       "Light of order m + 1 on the window (order ≥ 1): a dict with order, from and to (nm), "
       "longpass_clears, and longpass_min / longpass_max (nm, the cut-on range of a long-pass filter "
       "that clears it, None when none does).",
       HigherOrder},
      {"lower_order", "Light of order m − 1 on the window (order ≥ 2): a dict with order, from and to (nm).",
       LowerOrder},
      {"slit_bandpass", "Bandpass the slit sets: the report's FWHM bandwidth, nm.",
       [](const S& s) -> py::object { return py::float_(s.slitBandpass); }},
      {"pixel_bandpass", "Two centre pixels' bandwidth, the sampling limit, nm.",
       [](const S& s) { return Optional(s.pixelBandpass); }},
      {"resolution", "The larger of slit_bandpass and pixel_bandpass, nm.",
       [](const S& s) { return Optional(s.resolution); }, kShown},
      {"limited_by", "What sets the resolution: \"slit\" or \"pixels\".",
       [](const S& s) -> py::object {
         // The cast to py::object gives both arms of the conditional one type. C++ does not fall
         // back on the common base of py::str and py::none by itself.
         return s.limitedBy ? py::object(Utf8(ResolutionLimitName(*s.limitedBy))) : py::none();
       },
       kShown},
      {"resolving_power", "center_wavelength / resolution.", [](const S& s) { return Optional(s.resolvingPower); }},
  };
  return fields;
}

// Looks up the preset row by name and copies it under the keywords that spectrometer takes, so the
// result can be edited and passed back as keyword arguments.
py::dict ModelDict(const Arguments& a) {
  const int row = ModelRow(a, "name");
  // The row is used as an index without a check here, so ModelRow must return only rows that the
  // table has.
  const SpectrometerPreset& p = SpectrometerPresets[static_cast<std::size_t>(row)];
  py::dict d;
  d["density"] = p.density;
  // Only the custom row's stored angles ever reach a result; the others are always derived.
  if (row == CustomModelRow) {
    d["alpha"] = p.alpha;
    d["beta"] = p.beta;
  }
  // Goes out as an int because spectrometer refuses a float for order with a TypeError. The same
  // holds for the pixel count in DetectorDict.
  d["order"] = TruncateToInt(p.order);
  d["center"] = p.centerWavelength;
  d["focal"] = p.focalLength;
  d["slit"] = p.slitWidth;
  return d;
}

py::dict DetectorDict(const Arguments& a) {
  const CcdPreset p = CcdPresetAt(DetectorRow(a, "name"));
  py::dict d;
  d["pixel_size"] = p.pixelSize;
  d["pixels"] = TruncateToInt(p.pixelCount);
  return d;
}

// Reads the target first, since that decides which of the three quantities must be given and which
// must be left out. Then come the window's range test and the solve. Angles go in and come out in
// the chosen unit; no conversion is done here.
double SolveGrating(const Arguments& a) {
  const int target = SolveForOf(a);
  const int unit = AngleUnitOf(a);
  // repr adds Python's own quotes, so that the messages below read solve='beta'.
  const std::string solve = std::string(py::repr(py::str(a.Text("solve"))));
  // The target's own box is what the solve writes: a value given for it would be dropped
  // unseen, so it is refused, as sorvane-calc refuses it. The others must be numbers.
  const auto need = [&](const char* name, int its) {
    // An optional keeps None apart from a given 0. For the target this means that even beta=0 is
    // refused when solving for beta, because the test is whether a value is there, not what it is.
    const std::optional<double> v = a.OptionalNumber(name);
    if (target == its) {
      if (v) a.Refuse(name, "is what solve=" + solve + " computes; leave it out (None)");
      // A placeholder for the slot that the solve is asked to compute.
      return 0.0;
    }
    // Has to throw, as v is empty here and the next line dereferences it.
    if (!v) a.RefuseType("", "solve=" + solve + " needs " + name + " as a number, not None");
    return *v;
  };
  // The values are read one after the other, so with several bad arguments the error names the
  // first in this order. With solve="wavelength" and neither angle given, it is alpha that gets
  // reported.
  GratingValues v;
  v.alpha = need("alpha", kSolveAlpha);
  v.beta = need("beta", kSolveBeta);
  v.wavelength = need("wavelength", kSolveWavelength);
  v.order = a.Int("order");
  v.density = a.Number("density");
  // Comes before the solve, so that input out of range raises ValueError with the window's own
  // text. Input that passes but has no solution is a different case and comes back as NaN.
  if (!CheckGratingValues(target, unit, v)) throw py::value_error(std::string(kGratingRangeMessage));
  return SolveGratingValues(target, unit, v)->value;  // the target is one of the three
}

// Returns a float, or a tuple for eV to cm-1. Whether laser was given, and not its value, picks
// the mode, so an explicit laser=0 still asks for a relative shift.
py::object Convert(const Arguments& a) {
  const int fromUnit = WaveUnitOf(a, "from_");
  const int toUnit = WaveUnitOf(a, "to");
  const std::optional<double> laser = a.OptionalNumber("laser");
  // With a laser line the cm-1 side is a Raman shift from it, as in the page's relative mode.
  const int mode = laser ? kRelative : kAbsolute;
  // The 0 is a filler for a call without a laser line, for which the mode is already kAbsolute.
  const WaveConversion c = ConvertWaveValues(fromUnit, toUnit, mode, a.Number("value"), laser.value_or(0));
  // Tested before c.value is read: a rejected conversion carries a message for the user, not a
  // result.
  if (c.rejected) throw py::value_error(std::string(c.message));
  // For 2.31 eV, 1242 / 2.31 is 537.66 nm, rounded to 538, and 1e7 / 538 gives 18587.36 cm-1.
  // Returning 538 as well lets the caller see which wavelength was used. The tuple depends on the
  // units alone, with or without a laser line.
  if (fromUnit == kEv && toUnit == kWavenumber) return py::make_tuple(c.value, c.roundedWavelength);
  return py::float_(c.value);
}

}  // namespace
}  // namespace sorvane::python

// Runs when Python first imports the module. It registers the two result classes, which pybind11
// has to know before a call can hand such a value to Python, and then adds the functions. A C++
// exception thrown in here makes the import fail. The first macro argument must match the file
// name of the extension, or Python does not find its init function.
PYBIND11_MODULE(sorvane, m) {
  using namespace sorvane;
  using namespace sorvane::python;
  m.doc() = docs::kModule;
  m.attr("__version__") = res::VersionValue("ProductVersion");

  py::class_<CoverageSummary> coverage(m, "Coverage", docs::kCoverage);
  // The table passed in must outlive the module, as to_dict() and repr() keep a reference to it.
  // The function's static vector does; a temporary would not.
  DefineFields(coverage, "Coverage", CoverageFields(), docs::kCoverageToDict);
  DefineValue<CoverageSummary>(coverage);

  py::class_<Calculation> result(m, "SpectrometerResult", docs::kResult);
  DefineFields(result, "SpectrometerResult", ResultFields(), docs::kResultToDict);
  DefineValue<Calculation>(result);
  // One parameter shared by the four signatures that take a laser line, so that its name and its
  // default of None stay the same in all of them.
  const Param laser = Number("laser", None);
  DefMethod<Calculation>(result, Signature("SpectrometerResult.coverage", {laser}, {}, true), docs::kResultCoverage,
                         [](const Calculation& c, const Arguments& a) {
                           // Works on the input and result stored in the Calculation, so nothing
                           // is calculated again, and the same object can be asked with several
                           // laser lines.
                           return SummarizeCoverage(c.input, c.result, a.OptionalNumber("laser"));
                         });
  DefMethod<Calculation>(result, Signature("SpectrometerResult.pixel_table", {laser}, {}, true),
                         docs::kResultPixelTable, [](const Calculation& c, const Arguments& a) {
                           return PixelTableDict(MakePixelTable(c.input, c.result, a.OptionalNumber("laser")));
                         });

  Def(m, Signature("models", {}), docs::kModels, [](const Arguments&) { return ModelNameList(); });
  Def(m, Signature("ccds", {}), docs::kCcds, [](const Arguments&) { return DetectorNameList(); });
  Def(m, Signature("model", {Text("name")}), docs::kModel, ModelDict);
  Def(m, Signature("ccd", {Text("name")}), docs::kCcd, DetectorDict);

  Def(m, Signature("spectrometer", InstrumentPositional(), InstrumentKeywords()), docs::Spectrometer(),
      [](const Arguments& a) { return Calculate(ReadInstrument(a)); });
  // Join puts laser after the shared keywords. ReadInstrument reads the same names as for
  // spectrometer, and laser is fetched separately below.
  Def(m, Signature("pixel_table", InstrumentPositional(), Join(InstrumentKeywords(), {laser})), docs::PixelTable(),
      [](const Arguments& a) {
        const Calculation c = Calculate(ReadInstrument(a));
        // The same call as in SpectrometerResult.pixel_table, so the function and the method give
        // the same table for the same settings.
        return PixelTableDict(MakePixelTable(c.input, c.result, a.OptionalNumber("laser")));
      });

  // The two angles and the wavelength default to None so that SolveGrating can tell a value left
  // out from one that was given. They are keywords, since which of them is needed changes with
  // solve.
  Def(m,
      Signature("solve_grating", {Text("solve", "beta")},
                {Number("alpha", None), Number("beta", None), Number("wavelength", None), Integer("order", 1),
                 Number("density", 1200.0), Text("angle_unit", "deg")}),
      docs::kSolveGrating, SolveGrating);
  // For tests: the memory probe read from a fixture directory instead of the machine's files.
  Def(m, Signature("_available_memory", {Text("root")}), "Bytes a pixel table may use, read under root.",
      [](const Arguments& a) { return AvailableMemory(a.Text("root")); });
  // For tests of the argument reader: every kind of parameter, read back as Python values.
  Def(m,
      Signature("_read_arguments", {Number("number"), Integer("integer", 0, -5, 5)},
                {Text("text", "t"), Numbers("numbers", None), Texts("texts", std::vector<std::string>{"a", "b"}),
                 Flag("flag", false), Object("thing", None), Number("maybe", None)}),
      "Every kind of parameter the module's functions take, read back.", [](const Arguments& a) {
        // Reads each declared parameter with the accessor for its kind. The dict has one key per
        // parameter, plus "given".
        py::dict d;
        d["number"] = a.Number("number");
        d["integer"] = a.Integer("integer");
        d["text"] = a.Text("text");
        d["numbers"] = Optional(a.OptionalNumbers("numbers"));
        d["texts"] = a.Texts("texts");
        d["flag"] = a.Flag("flag");
        d["thing"] = a.Object("thing");
        d["maybe"] = Optional(a.OptionalNumber("maybe"));
        d["given"] = py::make_tuple(a.Given("number"), a.Given("numbers"), a.Given("maybe"));
        return d;
      });
  DefineCalibration(m);
  // The parameter is called from_ because from is a reserved word in Python. WaveUnitOf in Convert
  // looks it up by this exact name, underscore included. With the defaults, a bare number is taken
  // as nm and converted to cm-1.
  Def(m, Signature("convert", {Number("value"), Text("from_", "nm"), Text("to", "cm-1")}, {laser}), docs::kConvert,
      Convert);
  DefinePlan(m);
}
