#include "cli/calibrate_cmd.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "calc/calibration.h"
#include "calc/coverage.h"
#include "calc/lamps.h"
#include "calc/numtext.h"
#include "calc/peaks.h"
#include "calc/pixel_model.h"
#include "cli/jsonwriter.h"

namespace sorvane::cli {

const char* const kCalibrateHelp =
    "Lines: --pair PIXEL:NM, repeated (pixels from 1 as in the pixel table, fractional); or --lamp NAME\n"
    "(neon, argon, mercury-argon, krypton, xenon: air wavelengths, --vacuum for vacuum ones) with the\n"
    "pixels of its peaks, --peaks P1,P2,... or --spectrum FILE (- for standard input: one intensity per\n"
    "line, or pixel,intensity rows, a header line allowed), whose peaks are found above --threshold\n"
    "times the noise. Each lamp line is matched to a peak within --tolerance pixels of where the fit\n"
    "puts it. --fit model fits the instrument's --free parameters (turn, focal, tilt, shift; default\n"
    "turn,focal, turn alone with two lines); --fit poly a Chebyshev polynomial of --degree 1 to 5.\n"
    "A fit needs one line more than its parameters.\n"
    "json: fit, parameters and errors (by name), correlation (rows in the order of parameter_names),\n"
    "warnings, rms_nm, rms_px, rms_cm1 (with --laser), loo_rms_nm, loo_rms_px, lines (one object per\n"
    "line: wavelength_nm, intensity, pixel, predicted_pixel, fitted_nm, residual_nm, residual_px,\n"
    "residual_cm1, loo_residual_nm, loo_residual_px; a lamp line that matched no peak has pixel null),\n"
    "unmatched_peaks. csv: the lines with those columns. --table: the calibrated pixel table in the\n"
    "columns of sorvane-calc pixels (csv, or json rows).\n"
    "Exit status 1: the lines cannot make the calibration (too few, two at one pixel, no peak above\n"
    "the noise, ...), with the reason.\n";

namespace {

constexpr std::array<Choice, 2> kFitRows{{{"model", static_cast<int>(FitKind::kModel)}, {"poly", static_cast<int>(FitKind::kPoly)}}};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t next = text.find(by, at);
    out.emplace_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return out;
}

void Message(std::FILE* err, const std::string& text) { std::fprintf(err, "sorvane-calc: %s\n", text.c_str()); }

int Usage(std::FILE* err, const std::string& text) {
  Message(err, text);
  std::fprintf(err, "Run 'sorvane-calc calibrate --help' for more information.\n");
  return 2;
}

struct Spectrum {
  std::vector<double> intensity;
  double firstPixel = 1;
};

// The rows of a spectrum text; a problem names the line.
std::string ReadSpectrum(std::istream& in, Spectrum& s) {
  std::string line;
  int number = 0;
  bool seenData = false;
  std::optional<double> lastPixel;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::vector<std::string> fields = Split(line, line.find(',') != std::string::npos ? ',' : '\t');
    if (fields.size() == 1 && line.find_first_of(" \t") != std::string::npos) {
      std::istringstream words(line);
      fields.clear();
      for (std::string w; words >> w;) fields.push_back(w);
    }
    std::vector<double> values;
    bool numbers = fields.size() == 1 || fields.size() == 2;
    for (const std::string& f : fields) {
      const std::optional<double> v = WholeTextToDouble(f);
      if (!v) {
        numbers = false;
        break;
      }
      values.push_back(*v);
    }
    if (!numbers) {
      if (!seenData && number == 1) continue;  // a header
      return "line " + std::to_string(number) + ": " + Quoted(line) +
             " is not one intensity or a pixel,intensity pair of numbers";
    }
    seenData = true;
    if (values.size() == 2) {
      if (lastPixel && values[0] != *lastPixel + 1) {
        std::string a, b;
        AppendShortest(a, values[0]);
        AppendShortest(b, *lastPixel);
        return "line " + std::to_string(number) + ": pixel " + a + " does not follow pixel " + b +
               " (the pixels must run on by one)";
      }
      if (!lastPixel) s.firstPixel = values[0];
      lastPixel = values[0];
      s.intensity.push_back(values[1]);
    } else {
      if (lastPixel) return "line " + std::to_string(number) + ": an intensity without its pixel after pixel,intensity rows";
      s.intensity.push_back(values[0]);
    }
    if (!std::isfinite(s.intensity.back())) {
      return "line " + std::to_string(number) + ": the intensity " + fields.back() + " is not finite";
    }
  }
  if (in.bad()) return std::string("cannot read it: ") + std::strerror(errno);
  if (s.intensity.empty()) return "it holds no intensities";
  return {};
}

void WriteParametersJson(JsonWriter& json, const Calibration& c, const std::vector<NamedValue>& params) {
  json.BeginObject("parameters");
  for (const NamedValue& p : params) json.Number(p.name, p.value);
  json.EndObject();
  json.BeginObject("errors");
  for (const NamedValue& p : params) json.Number(p.name, p.error);
  json.EndObject();
  const std::vector<std::vector<double>>& r = c.model ? c.model->correlation : c.poly->correlation;
  json.BeginArray("parameter_names", JsonWriter::Layout::kOneLine);
  for (std::size_t i = 0; i < r.size(); ++i) json.String({}, params[i].name);
  json.EndArray();
  json.BeginArray("correlation");
  for (const std::vector<double>& row : r) {
    json.BeginArray({}, JsonWriter::Layout::kOneLine);
    for (double v : row) json.Number({}, v);
    json.EndArray();
  }
  json.EndArray();
}

bool HasColumn(const Calibration& c, const CalibrationColumn& col) {
  return !col.laserOnly || c.request.laser.has_value();
}

void WriteJson(const Calibration& c, const std::optional<PeakSearch>& peaks, std::string& out) {
  const std::vector<NamedValue> params = CalibrationParameters(c);
  const FitFigures& f = c.Figures();
  JsonWriter json(out);
  json.BeginObject();
  json.String("fit", c.model ? "model" : "poly");
  if (c.poly) json.Integer("degree", c.poly->degree);
  json.String("lamp", c.request.lamp ? std::optional<std::string_view>(*c.request.lamp) : std::nullopt);
  json.Bool("vacuum", c.request.vacuum);
  json.Number("laser", c.request.laser);
  WriteParametersJson(json, c, params);
  json.BeginArray("on_bound", JsonWriter::Layout::kOneLine);
  if (c.model) {
    for (std::size_t i = 0; i < c.model->free.size(); ++i) {
      if (c.model->onBound[i]) json.String({}, NameOf(c.model->free[i]));
    }
  }
  json.EndArray();
  json.BeginArray("warnings");
  for (const std::string& w : f.warnings) json.String({}, w);
  json.EndArray();
  for (const CalibrationFigure& fig : kCalibrationFigures) json.Number(fig.key, fig.get(f));
  json.Integer("lines_fitted", static_cast<std::int64_t>(c.pairs.size()));
  json.BeginArray("lines");
  for (const CalibrationRow& row : CalibrationRows(c)) {
    json.BeginObject({}, JsonWriter::Layout::kOneLine);
    for (const CalibrationColumn& col : kCalibrationColumns) {
      if (HasColumn(c, col)) json.Number(col.key, ColumnValue(row, col));
    }
    json.EndObject();
  }
  json.EndArray();
  json.BeginArray("unmatched_peaks", JsonWriter::Layout::kOneLine);
  if (c.identification) {
    for (std::size_t i : c.identification->unmatchedPeaks) json.Number({}, c.request.peaks[i]);
  }
  json.EndArray();
  if (peaks) {
    json.BeginObject("peaks");
    json.Number("baseline", peaks->baseline);
    json.Number("noise", peaks->noise);
    json.Number("threshold", peaks->threshold);
    json.Integer("found", static_cast<std::int64_t>(peaks->peaks.size()));
    json.EndObject();
  }
  json.EndObject();
}

void WriteCsv(const Calibration& c, std::string& out) {
  bool first = true;
  for (const CalibrationColumn& col : kCalibrationColumns) {
    if (!HasColumn(c, col)) continue;
    if (!first) out += ',';
    out += col.key;
    first = false;
  }
  out += '\n';
  for (const CalibrationRow& row : CalibrationRows(c)) {
    first = true;
    for (const CalibrationColumn& col : kCalibrationColumns) {
      if (!HasColumn(c, col)) continue;
      if (!first) out += ',';
      if (const std::optional<double> v = ColumnValue(row, col)) AppendShortest(out, *v);
      first = false;
    }
    out += '\n';
  }
}

void Fixed(std::string& out, std::optional<double> v, int width) {
  std::string cell;
  if (v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", *v);
    cell = buf;
  } else {
    cell = "-";
  }
  if (static_cast<int>(cell.size()) < width) out.append(static_cast<std::size_t>(width) - cell.size(), ' ');
  out += cell;
}

void WriteText(const Calibration& c, std::string& out) {
  const FitFigures& f = c.Figures();
  out += c.model ? "physical model fit" : "Chebyshev polynomial fit of degree " + std::to_string(c.poly->degree);
  if (c.request.lamp) out += ", " + *c.request.lamp + " lines";
  out += ": " + std::to_string(c.pairs.size()) + " lines\n";
  char buf[160];
  for (const NamedValue& p : CalibrationParameters(c)) {
    if (p.error) {
      std::snprintf(buf, sizeof buf, "  %-18s %.9g ± %.3g\n", p.name.c_str(), p.value, *p.error);
    } else {
      std::snprintf(buf, sizeof buf, "  %-18s %.9g\n", p.name.c_str(), p.value);
    }
    out += buf;
  }
  for (const std::string& w : f.warnings) out += "warning: " + w + "\n";
  std::snprintf(buf, sizeof buf, "RMS %.4g nm (%.4g px); leave-one-out RMS %.4g nm (%.4g px)\n", f.rmsNm, f.rmsPx,
                f.looRmsNm, f.looRmsPx);
  out += buf;
  out += "\n  wavelength       pixel   predicted      fitted   resid nm   resid px\n";
  for (const CalibrationRow& row : CalibrationRows(c)) {
    Fixed(out, row.wavelength, 12);
    Fixed(out, row.pixel, 12);
    Fixed(out, row.predicted, 12);
    Fixed(out, row.fitted, 12);
    Fixed(out, row.residualNm, 11);
    Fixed(out, row.residualPx, 11);
    if (!row.pixel) out += "  no peak within tolerance";
    out += '\n';
  }
  if (c.identification && !c.identification->unmatchedPeaks.empty()) {
    out += "peaks no line claims:";
    for (std::size_t i : c.identification->unmatchedPeaks) {
      std::snprintf(buf, sizeof buf, " %.2f", c.request.peaks[i]);
      out += buf;
    }
    out += '\n';
  }
}

// The calibrated pixel table, in the columns of the pixel table.
void WriteTable(const Calibration& c, const PageSetup& setup, Format format, Output& out) {
  PixelTable t = MakePixelTable(setup.input, setup.result, setup.laser);
  std::string& b = out.buffer();
  JsonWriter json(b);
  if (format == Format::kJson) {
    json.BeginObject();
    json.Integer("rows", static_cast<std::int64_t>(t.rows));
    json.Number("laser", t.laser);
    json.BeginArray("pixels");
  } else {
    bool first = true;
    for (const PixelColumnInfo& col : kPixelColumns) {
      if (!HasColumn(t, col.column)) continue;
      if (!first) b += ',';
      b += col.key;
      first = false;
    }
    b += '\n';
  }
  for (std::size_t i = 0; i < t.rows; ++i) {
    PixelRow row = PixelRowAt(t, i);
    const double j = static_cast<double>(row.offset);
    row.wavelength = c.Wavelength(j);
    row.wavenumber = 10000000 / row.wavelength;
    if (t.laser) row.shift = 10000000 / *t.laser - 10000000 / row.wavelength;
    row.bandwidthNm = c.Dispersion(j);
    row.bandwidthCm1 = (10000000 * row.bandwidthNm) / (row.wavelength * row.wavelength);
    if (format == Format::kJson) json.BeginObject({}, JsonWriter::Layout::kOneLine);
    bool first = true;
    for (const PixelColumnInfo& col : kPixelColumns) {
      if (!HasColumn(t, col.column)) continue;
      const double v = PixelFigure(row, col.column);
      if (format == Format::kJson) {
        if (col.integer) {
          json.Integer(col.key, static_cast<std::int64_t>(v));
        } else {
          json.Number(col.key, v);
        }
        continue;
      }
      if (!first) b += ',';
      first = false;
      if (col.integer) {
        AppendInteger(b, static_cast<std::int64_t>(v));
      } else {
        AppendShortest(b, v);
      }
    }
    if (format == Format::kJson) {
      json.EndObject();
    } else {
      b += '\n';
    }
    out.FlushIfFull();
  }
  if (format == Format::kJson) {
    json.EndArray();
    json.EndObject();
  }
}

}  // namespace

void AddCalibrateOptions(CLI::App& app, CalibrateArgs& a) {
  AddPageOptions(app, a.page);
  app.add_option("--lamp", a.lamp, "Calibration lamp whose lines the peaks are: neon, argon, mercury-argon, krypton, xenon")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return LampNamed(text) ? std::string() : Quoted(text) + " is not a lamp; the lamps are " + std::string(LampNameList());
          },
          ""));
  app.add_option("--spectrum", a.spectrum, "Measured lamp spectrum: one intensity per line, or pixel,intensity rows (- for stdin)")
      ->type_name("FILE");
  app.add_option("--peaks", a.peaks, "Pixels of the lamp's peaks, from 1, comma-separated")->type_name("P1,P2,...");
  app.add_option("--pair", a.pairs, "A line at a pixel (from 1) of a known wavelength; repeat for each line")
      ->type_name("PIXEL:NM")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            const std::vector<std::string> parts = Split(text, ':');
            if (parts.size() == 2 && WholeTextToDouble(parts[0]) && WholeTextToDouble(parts[1])) return {};
            return Quoted(text) + " is not PIXEL:NM, two numbers";
          },
          ""));
  app.add_option("--fit", a.fit, "What is fitted: the instrument's physical model or a polynomial")
      ->type_name("model|poly")
      ->check(OneOf(kFitRows, "a fit"))
      ->capture_default_str();
  app.add_option("--free", a.free, "The model's free parameters, comma-separated [turn,focal]")
      ->type_name("turn,focal,tilt,shift")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            for (const std::string& name : Split(text, ',')) {
              if (!FitParameterNamed(name)) return Quoted(name) + " is not a parameter; use turn, focal, tilt or shift";
            }
            return {};
          },
          ""));
  AddIntegerOption(app, "--degree", a.degree, "Degree of the polynomial fit, 1 to 5 [3]");
  AddNumberOption(app, "--threshold", a.threshold, "SIGMA", "Peaks must stand this many noise sigmas above the baseline [5]");
  AddNumberOption(app, "--tolerance", a.tolerance, "PX", "Largest distance of a lamp line from its peak, pixels [3]");
  app.add_flag("--vacuum", a.vacuum, "The lamp's lines in vacuum wavelengths (the tables are in air)");
  app.add_flag("--table", a.table, "Write the calibrated pixel table instead, in the columns of sorvane-calc pixels");
}

int RunCalibrate(const CalibrateArgs& a, Format format, Output& out, std::FILE* err) {
  // Usage first.
  const bool lampGiven = a.lamp.has_value();
  if (!lampGiven && (a.peaks || a.spectrum)) {
    return Usage(err, std::string(a.peaks ? "--peaks" : "--spectrum") + " needs --lamp NAME: which lamp's lines they are");
  }
  if (!lampGiven && a.pairs.empty()) return Usage(err, "calibrate needs lines: --pair PIXEL:NM, or --lamp with --peaks or --spectrum");
  if (lampGiven && !a.pairs.empty()) return Usage(err, "--pair: give lines either as pairs or as a --lamp's peaks, not both");
  if (lampGiven && !a.peaks && !a.spectrum) return Usage(err, "--lamp " + *a.lamp + " needs --peaks or --spectrum");
  if (a.peaks && a.spectrum) return Usage(err, "--peaks: give the peaks or the --spectrum to find them in, not both");
  const auto fit = static_cast<FitKind>(ChoiceValue(kFitRows, a.fit));
  if (a.free && fit == FitKind::kPoly) return Usage(err, "--free: the polynomial fit has no physical parameters; use --degree");
  if (a.degree && fit == FitKind::kModel) return Usage(err, "--degree: only the polynomial fit (--fit poly) has a degree");
  int degree = 3;
  if (a.degree) {
    degree = *WholeTextToInt(*a.degree);
    if (degree < 1 || degree > 5) return Usage(err, "--degree: " + Quoted(*a.degree) + " is not from 1 to 5");
  }
  std::vector<double> peaks;
  if (a.peaks) {
    for (const std::string& p : Split(*a.peaks, ',')) {
      const std::optional<double> v = WholeTextToDouble(p);
      if (!v) return Usage(err, "--peaks: " + Quoted(p) + " is not a number");
      peaks.push_back(*v);
    }
  }
  double threshold = kDefaultPeakThreshold;
  if (a.threshold) {
    threshold = *WholeTextToDouble(*a.threshold);
    if (!(threshold >= 0) || !std::isfinite(threshold)) {
      return Usage(err, "--threshold: " + Quoted(*a.threshold) + " is not a number of sigmas from 0 up");
    }
  }
  double tolerance = kDefaultMatchTolerance;
  if (a.tolerance) {
    tolerance = *WholeTextToDouble(*a.tolerance);
    if (!(tolerance > 0) || !std::isfinite(tolerance)) {
      return Usage(err, "--tolerance: " + Quoted(*a.tolerance) + " is not a positive number of pixels");
    }
  }
  std::optional<PeakSearch> search;
  if (a.spectrum) {
    Spectrum s;
    std::string problem;
    if (*a.spectrum == "-") {
      problem = ReadSpectrum(std::cin, s);
    } else {
      std::ifstream file(*a.spectrum);
      if (!file) return Usage(err, "--spectrum: cannot open " + Quoted(*a.spectrum) + ": " + std::strerror(errno));
      problem = ReadSpectrum(file, s);
    }
    if (!problem.empty()) return Usage(err, "--spectrum " + *a.spectrum + ": " + problem);
    search = FindPeaks(s.intensity, threshold, s.firstPixel);
    if (search->peaks.empty()) {
      Message(err, "--spectrum " + *a.spectrum + ": no peak stands " + (a.threshold ? *a.threshold : std::string("5")) +
                       " noise sigmas above the baseline");
      return 1;
    }
    for (const Peak& p : search->peaks) peaks.push_back(p.pixel);
  }

  const PageSetup setup = MakePageSetup(a.page);
  CalibrationRequest rq;
  rq.nominal = NominalPixelModel(setup.input, setup.result);
  rq.laser = setup.laser;
  rq.fit = fit;
  rq.degree = degree;
  rq.vacuum = a.vacuum;
  rq.tolerance = tolerance;
  if (a.free) {
    for (const std::string& name : Split(*a.free, ',')) rq.free.push_back(*FitParameterNamed(name));
  }
  if (lampGiven) {
    rq.lamp = *a.lamp;
    rq.peaks = peaks;
  } else {
    for (const std::string& p : a.pairs) {
      const std::vector<std::string> parts = Split(p, ':');
      rq.pairs.push_back({*WholeTextToDouble(parts[0]), *WholeTextToDouble(parts[1])});
    }
  }
  const Fitted<Calibration> c = Calibrate(rq);
  if (!c.fit) {
    Message(err, c.refusal);
    return 1;
  }
  if (a.table) {
    WriteTable(*c.fit, setup, format, out);
    return 0;
  }
  switch (format) {
    case Format::kJson:
      WriteJson(*c.fit, search, out.buffer());
      break;
    case Format::kCsv:
      WriteCsv(*c.fit, out.buffer());
      break;
    case Format::kText:
      WriteText(*c.fit, out.buffer());
      break;
  }
  return 0;
}

}  // namespace sorvane::cli
