// Bindings of the calibration core: they read arguments, call calc/ and hand its values to
// Python; every figure comes from the core.

#include "python/calibration_bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/air_vacuum.h"
#include "calc/calibration.h"
#include "calc/coverage.h"
#include "calc/lamps.h"
#include "calc/peaks.h"
#include "calc/pixel_model.h"
#include "calc/setup.h"
#include "python/arguments.h"
#include "python/pixel_dict.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace sorvane::python {
namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string LampList() {
  std::string out;
  for (const Lamp& l : Lamps()) out += (out.empty() ? "'" : ", '") + std::string(l.name) + "'";
  return out;
}

Lamp LampOf(const std::string& name) {
  if (const std::optional<Lamp> l = LampNamed(name)) return *l;
  throw py::value_error("unknown lamp '" + name + "'; use " + LampList());
}

py::tuple LampLines(const std::string& name, bool vacuum) {
  const Lamp lamp = LampOf(name);
  Array w(static_cast<py::ssize_t>(lamp.lines.size()));
  Array in(static_cast<py::ssize_t>(lamp.lines.size()));
  auto wv = w.mutable_unchecked<1>();
  auto iv = in.mutable_unchecked<1>();
  for (std::size_t i = 0; i < lamp.lines.size(); ++i) {
    const double air = lamp.lines[i].wavelength;
    wv(static_cast<py::ssize_t>(i)) = vacuum ? AirToVacuum(air) : air;
    iv(static_cast<py::ssize_t>(i)) = lamp.lines[i].intensity;
  }
  return py::make_tuple(w, in);
}

std::vector<double> Values(const py::handle& given, const char* name) {
  Array a;
  try {
    a = Array::ensure(given);
  } catch (const py::error_already_set&) {
  }
  if (!a) throw py::type_error(std::string(name) + " must be a sequence of numbers");
  if (a.ndim() > 1) throw py::value_error(std::string(name) + " must be one-dimensional, not of shape " + std::string(py::str(py::getattr(a, "shape"))));
  const double* d = a.data();
  return std::vector<double>(d, d + a.size());
}

py::dict FindPeaksDict(const py::object& intensity, std::optional<double> threshold) {
  const std::vector<double> y = Values(intensity, "intensity");
  for (std::size_t i = 0; i < y.size(); ++i) {
    if (!std::isfinite(y[i])) {
      throw py::value_error("intensity[" + std::to_string(i) + "] is not finite: " + std::string(py::repr(py::float_(y[i]))));
    }
  }
  const double t = threshold.value_or(kDefaultPeakThreshold);
  if (!(t >= 0) || !std::isfinite(t)) throw py::value_error("threshold must be a number of sigmas from 0 up, not " + std::string(py::repr(py::float_(t))));
  PeakSearch s;
  {
    py::gil_scoped_release release;
    s = FindPeaks(y, t);
  }
  const auto n = static_cast<py::ssize_t>(s.peaks.size());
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

// What calibrate() was called with, enough to make the calibration again (pickling).
struct Arguments {
  std::vector<double> pixels;
  std::optional<std::vector<double>> wavelengths;
  std::optional<std::string> lamp;
  std::string model, ccd;
  std::optional<double> density, alpha, beta;
  std::string angleUnit;
  std::optional<int> order;
  std::optional<double> center, focal, pixelSize;
  std::optional<int> pixelCount;
  std::optional<double> slit, laser;
  std::string fit;
  std::vector<std::string> free;
  int degree = 3;
  bool vacuum = false;
  double tolerance = kDefaultMatchTolerance;
};

struct PyCalibration {
  Arguments args;
  Calibration c;
};

PyCalibration Make(const Arguments& a) {
  PageOverrides o;
  o.density = a.density;
  o.alpha = a.alpha;
  o.beta = a.beta;
  o.angleUnit = AngleUnitOf(a.angleUnit, "angle_unit");
  o.order = a.order;
  o.centerWavelength = a.center;
  o.focalLength = a.focal;
  o.pixelSize = a.pixelSize;
  o.pixelCount = a.pixelCount;
  o.slitWidth = a.slit;
  const SpectrometerInput in = *PageInput(ModelRow(a.model), DetectorRow(a.ccd), o);
  const SpectrometerResult res = CalculateSpectrometer(in);
  CalibrationRequest rq;
  rq.nominal = NominalPixelModel(in, res);
  rq.laser = a.laser;
  rq.vacuum = a.vacuum;
  rq.degree = a.degree;
  rq.tolerance = a.tolerance;
  if (a.fit == "model") {
    rq.fit = FitKind::kModel;
  } else if (a.fit == "poly") {
    rq.fit = FitKind::kPoly;
  } else {
    throw py::value_error("unknown fit '" + a.fit + "'; use 'model' or 'poly'");
  }
  for (const std::string& name : a.free) {
    const std::optional<FitParameter> p = FitParameterNamed(name);
    if (!p) throw py::value_error("free: unknown parameter '" + name + "'; use 'turn', 'focal', 'tilt' or 'shift'");
    rq.free.push_back(*p);
  }
  // The default, turn and focal, is turn alone when there are only two lines.
  const bool defaultFree = a.free == std::vector<std::string>{"turn", "focal"};
  if (defaultFree) rq.free.clear();
  if (a.lamp) {
    if (a.wavelengths) throw py::value_error("wavelengths: give them or a lamp, not both");
    LampOf(*a.lamp);
    rq.lamp = *a.lamp;
    rq.peaks = a.pixels;
  } else {
    if (!a.wavelengths) throw py::value_error("wavelengths: needed unless a lamp is given");
    if (a.wavelengths->size() != a.pixels.size()) {
      throw py::value_error("wavelengths: " + std::to_string(a.wavelengths->size()) + " given for " +
                            std::to_string(a.pixels.size()) + " pixels");
    }
    for (std::size_t i = 0; i < a.pixels.size(); ++i) rq.pairs.push_back({a.pixels[i], (*a.wavelengths)[i]});
  }
  Fitted<Calibration> f;
  {
    py::gil_scoped_release release;
    f = Calibrate(rq);
  }
  if (!f.fit) throw py::value_error(f.refusal);
  return {a, std::move(*f.fit)};
}

template <typename F>
py::array_t<double> Map(const py::object& given, const char* name, F f) {
  Array a;
  try {
    a = Array::ensure(given);
  } catch (const py::error_already_set&) {
  }
  if (!a) throw py::type_error(std::string(name) + " must be a number or an array of numbers");
  py::array_t<double> out(std::vector<py::ssize_t>(a.shape(), a.shape() + a.ndim()));
  const double* in = a.data();
  double* o = out.mutable_data();
  const auto n = static_cast<std::size_t>(a.size());
  {
    py::gil_scoped_release release;
    for (std::size_t i = 0; i < n; ++i) o[i] = f(in[i]);
  }
  return out;
}

py::dict Parameters(const PyCalibration& p, bool errors) {
  py::dict d;
  for (const NamedValue& v : CalibrationParameters(p.c)) {
    if (errors) {
      d[py::str(v.name)] = v.error ? py::object(py::float_(*v.error)) : py::none();
    } else {
      d[py::str(v.name)] = v.value;
    }
  }
  return d;
}

py::dict Residuals(const PyCalibration& p) {
  const std::vector<CalibrationRow> rows = CalibrationRows(p.c);
  py::dict d;
  for (const CalibrationColumn& col : kCalibrationColumns) {
    if (col.laserOnly && !p.c.request.laser) continue;
    Array a(static_cast<py::ssize_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) a.mutable_at(static_cast<py::ssize_t>(i)) = ColumnValue(rows[i], col).value_or(kNaN);
    d[py::str(col.key.data(), col.key.size())] = a;
  }
  return d;
}

// The pixel table's dict (its columns, dtypes and memory check) for the nominal geometry, with the
// wavelength columns then written from the calibration.
py::dict Table(const PyCalibration& p, std::optional<double> laser) {
  const PixelModel& m = p.c.request.nominal;
  PixelTable t;
  t.rows = m.halfCount >= 1 ? 2 * static_cast<std::size_t>(m.halfCount) : 0;
  t.firstOffset = 1 - m.halfCount;
  t.pixelSize = m.pixelSize;
  t.focalLength = m.focalLength;
  t.beta = m.beta;
  t.sinAlpha = std::sin(m.alpha);
  t.k = m.k;
  t.laser = laser;
  py::dict d = PixelTableDict(t);
  const auto column = [&](PixelColumn c) -> double* {
    const std::string_view key = InfoOf(c).key;
    const py::str name(key.data(), key.size());
    return d.contains(name) ? py::array_t<double>(d[name]).mutable_data() : nullptr;
  };
  double* wavelength = column(PixelColumn::kWavelength);
  double* wavenumber = column(PixelColumn::kWavenumber);
  double* shift = column(PixelColumn::kShift);
  double* bandwidth = column(PixelColumn::kBandwidthNm);
  double* bandwidthCm1 = column(PixelColumn::kBandwidthCm1);
  py::gil_scoped_release release;
  for (std::size_t i = 0; i < t.rows; ++i) {
    const double j = static_cast<double>(t.firstOffset) + static_cast<double>(i);
    const double w = p.c.Wavelength(j);
    const double b = p.c.Dispersion(j);
    wavelength[i] = w;
    wavenumber[i] = 10000000 / w;
    if (shift) shift[i] = 10000000 / *laser - 10000000 / w;
    bandwidth[i] = b;
    bandwidthCm1[i] = (10000000 * b) / (w * w);
  }
  return d;
}

py::tuple State(const PyCalibration& p) {
  const Arguments& a = p.args;
  return py::make_tuple(1, a.pixels, a.wavelengths, a.lamp, a.model, a.ccd, a.density, a.alpha, a.beta, a.angleUnit,
                        a.order, a.center, a.focal, a.pixelSize, a.pixelCount, a.slit, a.laser, a.fit, a.free, a.degree,
                        a.vacuum, a.tolerance);
}

PyCalibration FromState(const py::tuple& t) {
  if (t.size() != 22 || t[0].cast<int>() != 1) throw py::value_error("not the state of a sorvane.Calibration");
  Arguments a;
  a.pixels = t[1].cast<std::vector<double>>();
  a.wavelengths = t[2].cast<std::optional<std::vector<double>>>();
  a.lamp = t[3].cast<std::optional<std::string>>();
  a.model = t[4].cast<std::string>();
  a.ccd = t[5].cast<std::string>();
  a.density = t[6].cast<std::optional<double>>();
  a.alpha = t[7].cast<std::optional<double>>();
  a.beta = t[8].cast<std::optional<double>>();
  a.angleUnit = t[9].cast<std::string>();
  a.order = t[10].cast<std::optional<int>>();
  a.center = t[11].cast<std::optional<double>>();
  a.focal = t[12].cast<std::optional<double>>();
  a.pixelSize = t[13].cast<std::optional<double>>();
  a.pixelCount = t[14].cast<std::optional<int>>();
  a.slit = t[15].cast<std::optional<double>>();
  a.laser = t[16].cast<std::optional<double>>();
  a.fit = t[17].cast<std::string>();
  a.free = t[18].cast<std::vector<std::string>>();
  a.degree = t[19].cast<int>();
  a.vacuum = t[20].cast<bool>();
  a.tolerance = t[21].cast<double>();
  return Make(a);
}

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
    The detector's pixel count (``pixels`` of :func:`spectrometer`).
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
)";

}  // namespace

void DefineCalibration(py::module_& m) {
  py::class_<PyCalibration> cls(m, "Calibration",
                                "A wavelength calibration, as :func:`calibrate` returns it. Picklable.");
  cls.def("wavelength",
          [](const PyCalibration& p, const py::object& pixels) {
            const int h = p.c.HalfCount();
            return Map(pixels, "pixels", [&](double x) { return p.c.Wavelength(x - h); });
          },
          "Wavelength, nm, at each pixel (from 1, fractional); an array of the same shape.", "pixels"_a);
  cls.def("pixel",
          [](const PyCalibration& p, const py::object& wavelengths) {
            const int h = p.c.HalfCount();
            return Map(wavelengths, "wavelengths", [&](double w) { return p.c.Offset(w) + h; });
          },
          "Fractional pixel (from 1) where each wavelength lands; NaN where it does not reach the "
          "detector's line. The model's is the exact inverse of wavelength().",
          "wavelengths"_a);
  cls.def_property_readonly("fit", [](const PyCalibration& p) { return p.c.model ? "model" : "poly"; },
                            "\"model\" or \"poly\".");
  cls.def_property_readonly("parameters", [](const PyCalibration& p) { return Parameters(p, false); },
                            "The fitted parameters by name: turn (deg, from nominal), focal (mm), tilt (deg), "
                            "shift (px) as freed, then center_wavelength (nm), alpha_deg, beta_deg; or c0 … cN.");
  cls.def_property_readonly("errors", [](const PyCalibration& p) { return Parameters(p, true); },
                            "Standard errors of the parameters, same keys (None where none).");
  cls.def_property_readonly(
      "correlation",
      [](const PyCalibration& p) {
        const auto& r = p.c.model ? p.c.model->correlation : p.c.poly->correlation;
        Array a({static_cast<py::ssize_t>(r.size()), static_cast<py::ssize_t>(r.size())});
        for (std::size_t i = 0; i < r.size(); ++i) {
          for (std::size_t k = 0; k < r.size(); ++k) a.mutable_at(static_cast<py::ssize_t>(i), static_cast<py::ssize_t>(k)) = r[i][k];
        }
        return a;
      },
      "Correlation matrix of the fitted parameters, in the order of the first keys of parameters.");
  cls.def_property_readonly("warnings", [](const PyCalibration& p) { return p.c.Figures().warnings; },
                            "Parameters on a bound, parameters the lines cannot tell apart.");
  cls.def_property_readonly("residuals", &Residuals,
                            "Per line, arrays keyed as sorvane-calc calibrate's CSV columns (NaN: not measured).");
  cls.def_property_readonly("rms", [](const PyCalibration& p) { return p.c.Figures().rmsNm; }, "RMS residual, nm.");
  cls.def_property_readonly("loo_rms", [](const PyCalibration& p) { return p.c.Figures().looRmsNm; },
                            "Leave-one-out RMS, nm: each line predicted by the fit of the others.");
  cls.def_property_readonly(
      "figures",
      [](const PyCalibration& p) {
        py::dict d;
        for (const CalibrationFigure& f : kCalibrationFigures) {
          const std::optional<double> v = f.get(p.c.Figures());
          d[py::str(f.key.data(), f.key.size())] = v ? py::object(py::float_(*v)) : py::none();
        }
        return d;
      },
      "rms and leave-one-out RMS in nm and pixels (and cm-1 with a laser), keyed as in the JSON.");
  cls.def_property_readonly(
      "unmatched_peaks",
      [](const PyCalibration& p) {
        std::vector<double> v;
        if (p.c.identification) {
          for (std::size_t i : p.c.identification->unmatchedPeaks) v.push_back(p.c.request.peaks[i]);
        }
        return Array(static_cast<py::ssize_t>(v.size()), v.data());
      },
      "The peaks no lamp line claimed, pixels.");
  cls.def("table", &Table, "The calibrated pixel table: a dict of arrays with the columns of pixel_table().",
          "laser"_a = py::none());
  cls.def(py::pickle([](const PyCalibration& p) { return State(p); }, [](const py::tuple& t) { return FromState(t); }));
  cls.def("__eq__", [](const PyCalibration& a, const py::object& b) -> py::object {
    if (!py::isinstance<PyCalibration>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
    return py::bool_(State(a).equal(State(b.cast<const PyCalibration&>())));
  });
  cls.attr("__hash__") = py::none();
  cls.def("__repr__", [](const PyCalibration& p) {
    std::string s = std::string("sorvane.Calibration(fit=") + (p.c.model ? "'model'" : "'poly'") + ", lines=" +
                    std::to_string(p.c.pairs.size()) + ", rms=" + std::string(py::repr(py::float_(p.c.Figures().rmsNm))) + ")";
    return s;
  });

  m.def("lamp_lines", &LampLines, kLampLines, "name"_a, py::kw_only(), "vacuum"_a = false);
  m.def("find_peaks", &FindPeaksDict, kFindPeaks, "intensity"_a, "threshold"_a = py::none());
  m.def(
      "calibrate",
      [](const py::object& pixels, const py::object& wavelengths, std::optional<std::string> lamp, std::string model,
         std::string ccd, std::optional<double> density, std::optional<double> alpha, std::optional<double> beta,
         std::string angleUnit, std::optional<IntArg> order, std::optional<double> center, std::optional<double> focal,
         std::optional<double> pixelSize, std::optional<IntArg> pixelCount, std::optional<double> slit,
         std::optional<double> laser, std::string fit, std::vector<std::string> free, const IntArg& degree, bool vacuum,
         double tolerance) {
        Arguments a;
        a.pixels = Values(pixels, "pixels");
        if (!wavelengths.is_none()) a.wavelengths = Values(wavelengths, "wavelengths");
        a.lamp = lamp;
        a.model = model;
        a.ccd = ccd;
        a.density = density;
        a.alpha = alpha;
        a.beta = beta;
        a.angleUnit = angleUnit;
        a.order = ToInt(order, "order", INT_MIN, INT_MAX);
        a.center = center;
        a.focal = focal;
        a.pixelSize = pixelSize;
        a.pixelCount = ToInt(pixelCount, "pixel_count", 0, INT_MAX);
        a.slit = slit;
        a.laser = laser;
        a.fit = fit;
        a.free = free;
        a.degree = ToInt(degree, "degree", 1, 5);
        a.vacuum = vacuum;
        a.tolerance = tolerance;
        if (!(tolerance > 0) || !std::isfinite(tolerance)) {
          throw py::value_error("tolerance must be a positive number of pixels, not " + std::string(py::repr(py::float_(tolerance))));
        }
        return Make(a);
      },
      kCalibrate, "pixels"_a, "wavelengths"_a = py::none(), py::kw_only(), "lamp"_a = py::none(),
      "model"_a = "Vorsa-200", "ccd"_a = "Tavric 2000", "density"_a = py::none(), "alpha"_a = py::none(),
      "beta"_a = py::none(), "angle_unit"_a = "deg", "order"_a = py::none(), "center"_a = py::none(),
      "focal"_a = py::none(), "pixel_size"_a = py::none(), "pixel_count"_a = py::none(), "slit"_a = py::none(),
      "laser"_a = py::none(), "fit"_a = "model", "free"_a = py::make_tuple("turn", "focal"),
      "degree"_a = IntArg{py::int_(3)}, "vacuum"_a = false, "tolerance"_a = kDefaultMatchTolerance);
}

}  // namespace sorvane::python
