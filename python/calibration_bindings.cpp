// Bindings of the calibration core: they read arguments, call calc/ and hand its values to
// Python; every figure comes from the core.

#include "python/calibration_bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "calc/air_vacuum.h"
#include "calc/calibration.h"
#include "calc/coverage.h"
#include "calc/lamps.h"
#include "calc/peaks.h"
#include "calc/pixel_model.h"
#include "python/arguments.h"
#include "python/pixel_dict.h"
#include "python/signature.h"
#include "python/value_type.h"

namespace py = pybind11;

namespace sorvane::python {

// What a calibration is made from: its value, for pickle and ==. The fit itself is made again
// from it, bit for bit.
template <>
struct ValueMembers<PixelModel> {
  // The parts of a request carry the name of the Python class they belong to, not their C++ one.
  static constexpr const char* kName = "Calibration";
  static auto Tie(auto& v) {
    return std::tie(v.alpha, v.beta, v.k, v.focalLength, v.pixelSize, v.shift, v.tilt, v.pixelCount, v.halfCount);
  }
};

template <>
struct ValueMembers<LinePair> {
  static constexpr const char* kName = "Calibration";
  static auto Tie(auto& v) { return std::tie(v.pixel, v.wavelength); }
};

// A new request field that influences the fit has to be added here. Otherwise unpickling would fit
// without it, and two calibrations differing only in that field would compare equal.
template <>
struct ValueMembers<CalibrationRequest> {
  static constexpr const char* kName = "Calibration";
  static auto Tie(auto& v) {
    return std::tie(v.nominal, v.laser, v.pairs, v.lamp, v.peaks, v.vacuum, v.fit, v.free, v.degree, v.tolerance);
  }
};

namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Python's Calibration: the request and the calibration it makes.
struct PyCalibration {
  CalibrationRequest request;
  // Const and shared: copies of a PyCalibration point at the same fit, which nothing can change
  // through them.
  std::shared_ptr<const Calibration> c;
};

// The calibration of a request, or ValueError with the core's reason.
PyCalibration Make(const CalibrationRequest& request, const char* function) {
  // Declared outside the block so that the outcome survives it. The GIL is released for the fit
  // alone, which works on C++ data, and is held again before the refusal is raised.
  Fitted<Calibration> f;
  {
    py::gil_scoped_release release;
    f = Calibrate(request);
  }
  // The function name becomes the prefix, so a failed fit reads "calibrate(): ..." from a call and
  // "Calibration.__setstate__(): ..." from unpickling.
  if (!f.fit) throw py::value_error(std::string(function) + "(): " + f.refusal);
  return {request, std::make_shared<const Calibration>(std::move(*f.fit))};
}

// The opening quote travels with the separator, so two names a and b come out as 'a', 'b'. No
// lamps give an empty string.
std::string LampList() {
  std::string out;
  for (const Lamp& l : Lamps()) out += (out.empty() ? "'" : ", '") + std::string(l.name) + "'";
  return out;
}

// There is no return after Refuse, so it must never come back to the caller.
Lamp LampOf(const Arguments& a, std::string_view name) {
  if (const std::optional<Lamp> l = LampNamed(a.Text(name))) return *l;
  a.Refuse("", "unknown " + std::string(name) + " " + ShortRepr(py::str(a.Text(name))) + "; use " + LampList());
}

// The tables hold air wavelengths. With vacuum set each one is converted on the way out, while the
// intensities are the same in both cases.
py::tuple LampLines(const Arguments& a) {
  const Lamp lamp = LampOf(a, "name");
  const bool vacuum = a.Flag("vacuum");
  Array w(static_cast<py::ssize_t>(lamp.lines.size()));
  Array in(static_cast<py::ssize_t>(lamp.lines.size()));
  for (std::size_t i = 0; i < lamp.lines.size(); ++i) {
    const double air = lamp.lines[i].wavelength;
    w.mutable_at(static_cast<py::ssize_t>(i)) = vacuum ? AirToVacuum(air) : air;
    in.mutable_at(static_cast<py::ssize_t>(i)) = lamp.lines[i].intensity;
  }
  return py::make_tuple(w, in);
}

py::dict FindPeaksDict(const Arguments& a) {
  const std::vector<double>& y = a.Numbers("intensity");
  // The samples are checked before the search, and the first bad one is named by its Python index,
  // counted from 0: intensity[0] is pixel 1.
  for (std::size_t i = 0; i < y.size(); ++i) {
    if (!std::isfinite(y[i])) {
      a.Refuse("", "intensity[" + std::to_string(i) + "] is not finite: " + ShortRepr(py::float_(y[i])));
    }
  }
  const double t = a.OptionalNumber("threshold").value_or(kDefaultPeakThreshold);
  // Written as !(t >= 0) so that NaN, for which each comparison is false, is refused along with
  // negative numbers. Infinity passes that test and needs the second one. Zero is allowed.
  if (!(t >= 0) || !std::isfinite(t)) a.Refuse("threshold", "must be a number of sigmas from 0 up, not " + ShortRepr(py::float_(t)));
  PeakSearch s;
  {
    // The search needs no Python object. The lock is back before the arrays below are created.
    py::gil_scoped_release release;
    s = FindPeaks(y, t);
  }
  const auto n = static_cast<py::ssize_t>(s.peaks.size());
  // Three parallel arrays: element i of each describes the same peak. No peaks give three empty
  // arrays.
  Array pixel(n), height(n), width(n);
  for (py::ssize_t i = 0; i < n; ++i) {
    const Peak& p = s.peaks[static_cast<std::size_t>(i)];
    pixel.mutable_at(i) = p.pixel;
    height.mutable_at(i) = p.height;
    width.mutable_at(i) = p.width;
  }
  py::dict d;
  d["pixel"] = pixel;
  d["height"] = height;
  d["width"] = width;
  d["baseline"] = s.baseline;
  d["noise"] = s.noise;
  return d;
}

// Checks the arguments in a fixed order and builds the request that Make fits. With several bad
// arguments, the first one reached here is the one reported.
PyCalibration CalibrateCall(const Arguments& a) {
  CalibrationRequest rq;
  // In this call "pixels" means the measured line positions, so the detector's count is read from
  // "pixel_count".
  const SpectrometerInput in = ReadInstrument(a, "pixel_count");
  rq.nominal = NominalPixelModel(in, CalculateSpectrometer(in));
  rq.laser = a.OptionalNumber("laser");
  rq.vacuum = a.Flag("vacuum");
  rq.degree = a.Int("degree");
  rq.tolerance = a.Number("tolerance");
  // The negated comparison refuses NaN as well as zero and negative values; infinity is caught by
  // the second test.
  if (!(rq.tolerance > 0) || !std::isfinite(rq.tolerance)) {
    a.Refuse("tolerance", "must be a positive number of pixels, not " + ShortRepr(py::float_(rq.tolerance)));
  }
  const std::string& fit = a.Text("fit");
  // The comparison is exact, unlike the unit names, which are accepted in any case: "Model" is
  // refused.
  if (fit == "model") {
    rq.fit = FitKind::kModel;
  } else if (fit == "poly") {
    rq.fit = FitKind::kPoly;
  } else {
    a.Refuse("", "unknown fit " + ShortRepr(py::str(fit)) + "; use 'model', 'poly'");
  }
  // Names are kept in the caller's order. Only the exact sequence turn, focal is cleared further
  // down, so writing out the default equals omitting it, while focal, turn stays an explicit
  // choice of two parameters.
  const std::vector<std::string>& free = a.Texts("free");
  for (const std::string& name : free) {
    const std::optional<FitParameter> p = FitParameterNamed(name);
    if (!p) a.Refuse("", "unknown free parameter " + ShortRepr(py::str(name)) + "; use 'turn', 'focal', 'tilt', 'shift'");
    rq.free.push_back(*p);
  }
  // The default, turn and focal, leaves the choice to the core: the turn alone with two lines.
  if (free == std::vector<std::string>{"turn", "focal"}) rq.free.clear();
  const std::vector<double>& pixels = a.Numbers("pixels");
  // The optional tells None from an empty array: with a lamp, even an empty wavelengths argument
  // is refused.
  const std::optional<std::vector<double>> wavelengths = a.OptionalNumbers("wavelengths");
  if (const std::optional<std::string> lamp = a.OptionalText("lamp")) {
    if (wavelengths) a.Refuse("wavelengths", "must be None with a lamp, whose lines are the wavelengths");
    // Called only for its refusal, so that an unknown lamp is reported with the list of names
    // before any fitting. The request keeps the text, not the lamp, which lets it be pickled as
    // plain values.
    LampOf(a, "lamp");
    rq.lamp = *lamp;
    rq.peaks = pixels;
  } else {
    if (!wavelengths) a.Refuse("wavelengths", "are needed unless a lamp is given");
    // The pairs are built by index below, and a shorter wavelengths vector would be read past its
    // end.
    if (wavelengths->size() != pixels.size()) {
      a.Refuse("wavelengths", "must be one per pixel: " + std::to_string(wavelengths->size()) + " for " +
                                  std::to_string(pixels.size()) + " pixels");
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) rq.pairs.push_back({pixels[i], (*wavelengths)[i]});
  }
  return Make(rq, "calibrate");
}

// f of every element of an array-like, in an array of its shape.
template <typename F>
py::array_t<double> Map(const Arguments& a, std::string_view name, F f) {
  Array in;
  try {
    in = Array::ensure(a.Object(name));
  } catch (const py::error_already_set&) {
  }
  // ensure gives a null array for an object it cannot convert, and clears the Python error, so the
  // refusal raised here is the one the caller sees.
  if (!in) a.RefuseType(name, "must be a number or an array of numbers, not " + ShortRepr(a.Object(name)));
  // Copying the shape keeps a scalar a zero-dimensional array with one element, and an empty input
  // an empty output.
  py::array_t<double> out(std::vector<py::ssize_t>(in.shape(), in.shape() + in.ndim()));
  // Array asks for C order and doubles, so a strided, Fortran-ordered or integer input has been
  // copied into a contiguous block by now. Walking both buffers flat then pairs the elements
  // correctly for any number of dimensions.
  const double* from = in.data();
  double* to = out.mutable_data();
  const auto n = static_cast<std::size_t>(in.size());
  {
    // f runs without the GIL and must not touch Python. The locals in and out keep both buffers
    // alive during the loop.
    py::gil_scoped_release release;
    for (std::size_t i = 0; i < n; ++i) to[i] = f(from[i]);
  }
  return out;
}

// One walk over the core's parameter list serves both properties, so parameters and errors have
// the same keys in the same order.
py::dict Parameters(const PyCalibration& p, bool errors) {
  py::dict d;
  for (const NamedValue& v : CalibrationParameters(*p.c)) {
    if (errors) {
      // Both arms are made py::object because the conditional needs one common type for a float
      // and None.
      d[py::str(v.name)] = v.error ? py::object(py::float_(*v.error)) : py::none();
    } else {
      d[py::str(v.name)] = v.value;
    }
  }
  return d;
}

py::dict Residuals(const PyCalibration& p) {
  const std::vector<CalibrationRow> rows = CalibrationRows(*p.c);
  py::dict d;
  for (const CalibrationColumn& col : kCalibrationColumns) {
    // Without a laser in the request these columns are left out altogether, not filled with NaN,
    // so the set of keys depends on how the calibration was made.
    if (col.laserOnly && !p.request.laser) continue;
    Array a(static_cast<py::ssize_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // A missing value becomes NaN to keep the arrays the same length: element i is line i in
      // each of them.
      a.mutable_at(static_cast<py::ssize_t>(i)) = ColumnValue(rows[i], col).value_or(kNaN);
    }
    d[py::str(col.key.data(), col.key.size())] = a;
  }
  return d;
}

// The pixel table's dict (its columns, dtypes and memory check) for the nominal geometry, with the
// wavelength columns then written from the calibration.
py::dict Table(const PyCalibration& p, std::optional<double> laser) {
  const PixelModel& m = p.request.nominal;
  PixelTable t;
  // The test comes before the cast because a negative count would turn into a huge unsigned one. A
  // halfCount of 1000 gives 2000 rows with offsets -999 to 1000, which are pixels 1 to 2000. A
  // count below 1 gives an empty table.
  t.rows = m.halfCount >= 1 ? 2 * static_cast<std::size_t>(m.halfCount) : 0;
  t.firstOffset = 1 - m.halfCount;
  t.pixelSize = m.pixelSize;
  t.focalLength = m.focalLength;
  t.beta = m.beta;
  t.sinAlpha = std::sin(m.alpha);
  t.k = m.k;
  t.laser = laser;
  py::dict d = PixelTableDict(t);
  // Finds a column's buffer inside the dict, or nullptr when the table has no such column. The
  // array_t here is a temporary, but for a contiguous double column it refers to the dict's own
  // array, which the dict keeps alive. A column of another dtype would be converted into a copy
  // and leave the pointer dangling.
  const auto column = [&](PixelColumn c) -> double* {
    const std::string_view key = InfoOf(c).key;
    const py::str name(key.data(), key.size());
    return d.contains(name) ? py::array_t<double>(d[name]).mutable_data() : nullptr;
  };
  // Of these five only shift may be missing; the loop writes the other four without a test, so
  // PixelTableDict has to supply them.
  double* wavelength = column(PixelColumn::kWavelength);
  double* wavenumber = column(PixelColumn::kWavenumber);
  double* shift = column(PixelColumn::kShift);
  double* bandwidth = column(PixelColumn::kBandwidthNm);
  double* bandwidthCm1 = column(PixelColumn::kBandwidthCm1);
  const Calibration& c = *p.c;
  // Holds until the function returns, so the loop may use only raw pointers and the C++
  // calibration. Being declared after d, it is destroyed first, and the lock is held again before
  // d could be released.
  py::gil_scoped_release release;
  for (std::size_t i = 0; i < t.rows; ++i) {
    const double j = static_cast<double>(t.firstOffset) + static_cast<double>(i);
    const double w = c.Wavelength(j);
    const double b = c.Dispersion(j);
    wavelength[i] = w;
    // There are 10000000 nm in a cm, so 500 nm is 20000 cm-1.
    wavenumber[i] = 10000000 / w;
    // The pointer also guards *laser: the table must have a shift column only when a laser was
    // given. With a laser at 500 nm, 625 nm lies at 20000 - 16000 = 4000 cm-1.
    if (shift) shift[i] = 10000000 / *laser - 10000000 / w;
    bandwidth[i] = b;
    // The width in wavenumbers follows from the derivative of 10000000 / w, taken without its
    // sign: 0.025 nm at 500 nm is 250000 / 250000 = 1 cm-1.
    bandwidthCm1[i] = (10000000 * b) / (w * w);
  }
  return d;
}

// value_type.h's pickle, copy, == and hash, on the request; unpickling makes the fit again.
constexpr int kVersion = 1;  // of the pickled state

// Defines the value methods on the request alone. A calibration is a function of its request, so
// comparing, hashing and storing the request is enough, and the fitted figures are never written
// to a pickle.
template <typename Class>
void DefineCalibrationValue(Class& cls) {
  using namespace value_detail;
  cls.def(py::pickle([](const PyCalibration& p) { return py::make_tuple(kVersion, ToState(p.request)); },
                     [](const py::tuple& state) {
                       // The size is tested first because state[0] is read next. The exact type
                       // check keeps out True, which Python counts as equal to 1.
                       if (state.size() != 2 || !PyLong_CheckExact(state[0].ptr()) ||
                           !py::int_(kVersion).equal(state[0])) {
                         BadState("Calibration");
                       }
                       CalibrationRequest rq;
                       FromState(state[1], rq, "Calibration");
                       // The fit runs again here, so loading costs as much as calibrating, and a
                       // request the core refuses raises ValueError.
                       return Make(rq, "Calibration.__setstate__");
                     }));
  // Ignores the protocol and returns the same form for each one: copyreg.__newobj__ makes an empty
  // object of self's own type, then __setstate__ fills it. This way the old protocols 0 and 1 work
  // as well.
  cls.def("__reduce_ex__", [](const py::object& self, const py::object& /*protocol*/) {
    return py::make_tuple(py::module_::import("copyreg").attr("__newobj__"), py::make_tuple(py::type::of(self)),
                          self.attr("__getstate__")());
  });
  cls.def("__copy__", [](const PyCalibration& p) { return PyCalibration(p); });
  // A deep copy may share the fit just as a shallow one does, because it is const. The memo has
  // nothing to record.
  cls.def("__deepcopy__", [](const PyCalibration& p, const py::object& /*memo*/) { return PyCalibration(p); },
          py::arg("memo"));
  // NotImplemented, not False, for a foreign type lets Python ask the other operand before it
  // falls back on identity. Two requests that happen to lead to the same fitted curve still
  // compare unequal.
  cls.def("__eq__", [](const PyCalibration& a, const py::object& b) -> py::object {
    if (!py::isinstance<PyCalibration>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
    return py::bool_(Same(a.request, b.cast<const PyCalibration&>().request));
  });
  cls.def("__ne__", [](const PyCalibration& a, const py::object& b) -> py::object {
    if (!py::isinstance<PyCalibration>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
    return py::bool_(!Same(a.request, b.cast<const PyCalibration&>().request));
  });
  // Built from the same request as ==, so equal calibrations have equal hashes. The shift clears
  // the top bit, which keeps the signed result non-negative and so never -1, the value CPython
  // reserves for a failed hash.
  cls.def("__hash__", [](const PyCalibration& p) {
    std::size_t h = 0;
    Hash(p.request, h);
    return static_cast<py::ssize_t>(h >> 1);
  });
}

// The lamp names are written out by hand here, while the refusal in LampOf lists them from
// Lamps(); a lamp added to the core has to be added to this text too.
constexpr const char* kLampLines = R"(A calibration lamp's lines.

Parameters
----------
name : str
    "neon", "argon", "mercury-argon", "krypton" or "xenon".
vacuum : bool, default False
    Vacuum wavelengths instead of the tables' air ones (Morton 2000 after Ciddor 1996).

Returns
-------
(wavelengths, intensities) : tuple of numpy.ndarray
    Wavelengths in nm, in increasing order; relative intensities on the NIST Atomic Spectra
    Database's scale for that element (0 where none was taken).

Raises
------
ValueError
    For an unknown lamp, listing the lamps.
)";

// The default in the text is a literal, whereas the value used is kDefaultPeakThreshold, so a
// change there must be repeated here.
constexpr const char* kFindPeaks = R"(Peaks of a measured spectrum that stand above its noise.

Parameters
----------
intensity : array_like of float
    One intensity per pixel; element i is pixel i + 1, as the pixel table counts.
threshold : float, optional
    How many noise sigmas a peak's height and prominence must exceed (default 5). The noise is
    1.4826 times the median absolute deviation from the median (the baseline).

Returns
-------
dict
    ``pixel`` (sub-pixel centres from the parabola through the logarithms of the three samples
    around each top), ``height`` (above the baseline) and ``width`` (FWHM, pixels) as arrays;
    ``baseline`` and ``noise`` as floats.
)";

// The same holds for the tolerance, whose default comes from kDefaultMatchTolerance, and for the
// degree's range, which the signature at the end sets.
constexpr const char* kCalibrate = R"(Calibrate the instrument's wavelength against lamp lines.

Parameters
----------
pixels : array_like of float
    Where the lines were measured: pixels from 1, fractional. With ``lamp``, the peaks to identify.
wavelengths : array_like of float, optional
    The lines' wavelengths, nm, one per pixel; leave out with ``lamp``.
lamp : str, optional
    "neon", "argon", "mercury-argon", "krypton" or "xenon": its lines are matched to the peaks.
model, ccd, density, alpha, beta, angle_unit, order, center, focal, pixel_size, slit
    The nominal instrument, as for :func:`spectrometer`.
pixel_count : int, optional
    The detector's pixel count (``pixels`` of :func:`spectrometer`, whose name ``pixels`` has here).
laser : float, optional
    Laser line, nm: residuals in cm-1 of Raman shift as well.
fit : {"model", "poly"}
    The instrument's physical parameters, or a Chebyshev polynomial of ``degree`` (1 to 5).
free : sequence of str, default ("turn", "focal")
    The model's free parameters among "turn", "focal", "tilt", "shift"; the default is the turn
    alone when there are only two lines.
vacuum : bool, default False
    The lamp's lines in vacuum wavelengths.
tolerance : float, default 3
    Largest distance, pixels, of a lamp line from its peak.

Returns
-------
Calibration

Raises
------
ValueError
    When the lines cannot make the calibration, with the reason (too few lines, two at one
    pixel, a wavelength not finite, an unknown lamp or name).
TypeError
    For an argument of the wrong type.
)";

}  // namespace

void DefineCalibration(py::module_& m) {
  py::class_<PyCalibration> cls(m, "Calibration",
                                "A wavelength calibration, as :func:`calibrate` returns it: a value (pickle, copy, ==).");
  DefMethod<PyCalibration>(cls, Signature("Calibration.wavelength", {Object("pixels")}, {}, true),
                           "Wavelength, nm, at each pixel (from 1, fractional); an array of the same shape.",
                           [](const PyCalibration& p, const Arguments& a) {
                             // Python counts pixels from 1 and the core counts offsets around the
                             // middle. With a half count of 1000, pixel 1 is offset -999, as in
                             // the first row of Table.
                             const int h = p.c->HalfCount();
                             return Map(a, "pixels", [&](double x) { return p.c->Wavelength(x - h); });
                           });
  DefMethod<PyCalibration>(cls, Signature("Calibration.pixel", {Object("wavelengths")}, {}, true),
                           "Fractional pixel (from 1) where each wavelength lands; NaN where it does not reach the "
                           "detector's line. The model's is the exact inverse of wavelength().",
                           [](const PyCalibration& p, const Arguments& a) {
                             const int h = p.c->HalfCount();
                             // The inverse shift of the one in wavelength(). An offset of NaN
                             // stays NaN after the addition, so no separate case is needed.
                             return Map(a, "wavelengths", [&](double w) { return p.c->Offset(w) + h; });
                           });
  // The laser is the one passed to this call; a laser given to calibrate is not taken over.
  DefMethod<PyCalibration>(cls, Signature("Calibration.table", {Number("laser", None)}, {}, true),
                           "The calibrated pixel table: a dict of arrays with the columns of pixel_table().",
                           [](const PyCalibration& p, const Arguments& a) { return Table(p, a.OptionalNumber("laser")); });
  cls.def_property_readonly("fit", [](const PyCalibration& p) { return p.c->model ? "model" : "poly"; },
                            "\"model\" or \"poly\".");
  cls.def_property_readonly("parameters", [](const PyCalibration& p) { return Parameters(p, false); },
                            "The fitted parameters by name: turn (deg, from nominal), focal (mm), tilt (deg), "
                            "shift (px) as freed, then center_wavelength (nm), alpha_deg, beta_deg; or c0 … cN.");
  cls.def_property_readonly("errors", [](const PyCalibration& p) { return Parameters(p, true); },
                            "Standard errors of the parameters, same keys (None where none).");
  cls.def_property_readonly(
      "correlation",
      [](const PyCalibration& p) {
        // Relies on poly being set whenever model is not, as exactly one kind of fit is made. The
        // fit property and __repr__ tell the kinds apart by the same test.
        const auto& r = p.c->model ? p.c->model->correlation : p.c->poly->correlation;
        const auto n = static_cast<py::ssize_t>(r.size());
        Array a({n, n});
        for (py::ssize_t i = 0; i < n; ++i) {
          for (py::ssize_t k = 0; k < n; ++k) {
            a.mutable_at(i, k) = r[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
          }
        }
        return a;
      },
      "Correlation matrix of the fitted parameters, in the order of the first keys of parameters.");
  cls.def_property_readonly("warnings", [](const PyCalibration& p) { return p.c->Figures().warnings; },
                            "Parameters on a bound, parameters the lines cannot tell apart.");
  cls.def_property_readonly("residuals", &Residuals,
                            "Per line, arrays keyed as sorvane-calc calibrate's CSV columns (NaN: not measured).");
  cls.def_property_readonly("rms", [](const PyCalibration& p) { return p.c->Figures().rmsNm; }, "RMS residual, nm.");
  cls.def_property_readonly("loo_rms", [](const PyCalibration& p) { return p.c->Figures().looRmsNm; },
                            "Leave-one-out RMS, nm: each line predicted by the fit of the others.");
  // A figure that does not exist is None here, where residuals uses NaN, because a dict of single
  // values can hold None and an array of doubles cannot.
  cls.def_property_readonly(
      "figures",
      [](const PyCalibration& p) {
        py::dict d;
        for (const CalibrationFigure& f : kCalibrationFigures) {
          const std::optional<double> v = f.get(p.c->Figures());
          d[py::str(f.key.data(), f.key.size())] = v ? py::object(py::float_(*v)) : py::none();
        }
        return d;
      },
      "rms and leave-one-out RMS in nm and pixels (and cm-1 with a laser), keyed as in the JSON.");
  cls.def_property_readonly(
      "unmatched_peaks",
      [](const PyCalibration& p) {
        std::vector<double> v;
        // There is an identification only when a lamp was matched; with given wavelengths the
        // result is an empty array. The core reports indices, which are turned back into positions
        // through the request's own peaks.
        if (p.c->identification) {
          for (std::size_t i : p.c->identification->unmatchedPeaks) v.push_back(p.request.peaks[i]);
        }
        // Given no owner for the data, the constructor copies it, so v may go out of scope.
        return Array(static_cast<py::ssize_t>(v.size()), v.data());
      },
      "The peaks no lamp line claimed, pixels.");
  DefineCalibrationValue(cls);
  cls.def("__repr__", [](const PyCalibration& p) {
    return std::string("sorvane.Calibration(fit=") + (p.c->model ? "'model'" : "'poly'") +
           ", lines=" + std::to_string(p.c->pairs.size()) + ", rms=" + std::string(py::repr(py::float_(p.c->Figures().rmsNm))) +
           ")";
  });

  Def(m, Signature("lamp_lines", {Text("name")}, {Flag("vacuum", false)}), kLampLines, LampLines);
  Def(m, Signature("find_peaks", {Numbers("intensity"), Number("threshold", None)}), kFindPeaks, FindPeaksDict);
  // The instrument's own "pixels" is removed because the name is taken by the line positions, and
  // pixel_count replaces it with the same range. CalibrateCall has to read it under that name. The
  // signature bounds the degree to 1 to 5, which is why CalibrateCall does not check it again.
  Def(m,
      Signature("calibrate", {Numbers("pixels"), Numbers("wavelengths", None)},
                Join(Join({Text("lamp", None)}, InstrumentPositional()),
                     Join(Without(InstrumentKeywords(), {"pixels"}),
                          {Integer("pixel_count", None, 0, INT_MAX), Number("laser", None), Text("fit", "model"),
                           Texts("free", std::vector<std::string>{"turn", "focal"}), Integer("degree", 3, 1, 5),
                           Flag("vacuum", false), Number("tolerance", kDefaultMatchTolerance)}))),
      kCalibrate, CalibrateCall);
}

}  // namespace sorvane::python
