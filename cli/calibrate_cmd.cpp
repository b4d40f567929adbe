/*
 * Turns known spectral lines into a wavelength calibration and writes it as text, CSV or JSON, or
 * as a whole calibrated pixel table. The option declarations refuse malformed text while the
 * command line is parsed, and RunCalibrate counts on that when it unwraps the same text again. It
 * settles usage first, then reads any spectrum and finds its peaks, builds one request from either
 * lamp peaks or pixel:wavelength pairs, and hands that to Calibrate. The writers append to the
 * buffer of the shared Output. Bad usage returns 2, a refused calculation 1.
 */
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
#include "cli/labels.h"
#include "cli/messages.h"

namespace sorvane::cli {

// The result keys and columns are spelled out by hand here, while the writers take most of theirs
// from kCalibrationColumns and kCalibrationFigures. A column added or renamed there does not reach
// this text by itself.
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
    "residual_cm1, loo_residual_nm, loo_residual_px, blended_with_nm, rejected_residual_px; a lamp line\n"
    "that matched no peak has pixel null, blended_with_nm names the line whose peak it cannot be told\n"
    "from, rejected_residual_px how far off the fit its peak was when it was rejected),\n"
    "unmatched_peaks. csv: the lines with those columns. --table: the calibrated pixel table in the\n"
    "columns of sorvane-calc pixels (csv, or json rows).\n"
    "Exit status 1: the lines cannot make the calibration (too few, two at one pixel, no peak above\n"
    "the noise, ...), with the reason. The text output and these reasons are in English (the window\n"
    "has no calibration page to take words from yet); messages of bad usage follow --lang.\n";

namespace {

// One table serves both ends: the --fit check accepts the words in it, and RunCalibrate turns the
// accepted word back into a FitKind through the stored integer.
constexpr std::array<Choice, 2> kFitRows{{{"model", static_cast<int>(FitKind::kModel)}, {"poly", static_cast<int>(FitKind::kPoly)}}};

// The subcommand's own messages of bad usage, in the language of the run's messages.
enum class Problem : int {
  // The value of each enumerator is its row index in kProblems, so a new one needs its row at the
  // same place, before kCount. The names in braces are the placeholders a caller of Said has to
  // fill.
  kNotALamp,  // {text}, {list}
  kNotAPair,  // {text}
  kNotAParameter,  // {text}, {list}
  kNeedsLamp,  // {option}
  kNeedsLines,
  kPairsOrLamp,
  kLampNeedsPeaks,  // {lamp}
  kPeaksOrSpectrum,
  kFreeIsModel,
  kDegreeIsPoly,
  kDegreeRange,  // {text}
  kThreshold,  // {text}
  kTolerance,  // {text}
  kCannotOpen,  // {text}, {reason}
  kInSpectrum,  // {file}, {problem}
  kNotASpectrumLine,  // {n}, {text}
  kPixelDoesNotFollow,  // {n}, {pixel}, {last}
  kIntensityWithoutPixel,  // {n}
  kIntensityNotFinite,  // {n}, {text}
  kCannotRead,  // {reason}
  kNoIntensities,
  kNoPeak,  // {file}, {n}: a refusal (exit 1), not bad usage
  kCount
};

// Both texts of a row must use the same placeholders, because Said fills them by name whichever
// language it picked.
struct ProblemRow {
  Problem problem;
  std::string_view zh;
  std::string_view en;
};

// The array takes its size from kCount, so leaving out a row at the end does not shorten it: the
// last element is then zero-initialised, its problem is 0 instead of its index, and the
// static_assert below stops the build.
constexpr std::array<ProblemRow, static_cast<std::size_t>(Problem::kCount)> kProblems{{
    {Problem::kNotALamp, "{text} 不是定标灯; 灯有 {list}", "{text} is not a lamp; the lamps are {list}"},
    {Problem::kNotAPair, "{text} 不是 PIXEL:NM (两个数)", "{text} is not PIXEL:NM, two numbers"},
    {Problem::kNotAParameter, "{text} 不是可拟合的参数; 可用 {list}", "{text} is not a parameter; use {list}"},
    {Problem::kNeedsLamp, "{option} 还需要 --lamp NAME: 这些峰是哪种灯的谱线",
     "{option} needs --lamp NAME: which lamp's lines they are"},
    {Problem::kNeedsLines, "calibrate 需要谱线: --pair PIXEL:NM, 或 --lamp 加 --peaks 或 --spectrum",
     "calibrate needs lines: --pair PIXEL:NM, or --lamp with --peaks or --spectrum"},
    {Problem::kPairsOrLamp, "--pair: 谱线请以像素:波长对或以 --lamp 的峰给出, 不能两者都给",
     "--pair: give lines either as pairs or as a --lamp's peaks, not both"},
    {Problem::kLampNeedsPeaks, "--lamp {lamp} 还需要 --peaks 或 --spectrum", "--lamp {lamp} needs --peaks or --spectrum"},
    {Problem::kPeaksOrSpectrum, "--peaks: 请给出峰或给出找峰用的 --spectrum, 不能两者都给",
     "--peaks: give the peaks or the --spectrum to find them in, not both"},
    {Problem::kFreeIsModel, "--free: 多项式拟合没有物理参数; 请用 --degree",
     "--free: the polynomial fit has no physical parameters; use --degree"},
    {Problem::kDegreeIsPoly, "--degree: 只有多项式拟合 (--fit poly) 有次数",
     "--degree: only the polynomial fit (--fit poly) has a degree"},
    {Problem::kDegreeRange, "--degree: {text} 不在 1 到 5 之间", "--degree: {text} is not from 1 to 5"},
    {Problem::kThreshold, "--threshold: {text} 不是从 0 起的噪声 sigma 倍数",
     "--threshold: {text} is not a number of sigmas from 0 up"},
    {Problem::kTolerance, "--tolerance: {text} 不是正的像素数", "--tolerance: {text} is not a positive number of pixels"},
    {Problem::kCannotOpen, "--spectrum: 无法打开 {text}: {reason}", "--spectrum: cannot open {text}: {reason}"},
    {Problem::kInSpectrum, "--spectrum {file}: {problem}", "--spectrum {file}: {problem}"},
    {Problem::kNotASpectrumLine, "第 {n} 行: {text} 既不是一个强度, 也不是 像素,强度 两个数",
     "line {n}: {text} is not one intensity or a pixel,intensity pair of numbers"},
    {Problem::kPixelDoesNotFollow, "第 {n} 行: 像素 {pixel} 没有紧接像素 {last} (像素须逐一递增)",
     "line {n}: pixel {pixel} does not follow pixel {last} (the pixels must run on by one)"},
    {Problem::kIntensityWithoutPixel, "第 {n} 行: 像素,强度 行之后出现了没有像素的强度",
     "line {n}: an intensity without its pixel after pixel,intensity rows"},
    {Problem::kIntensityNotFinite, "第 {n} 行: 强度 {text} 不是有限的数", "line {n}: the intensity {text} is not finite"},
    {Problem::kCannotRead, "无法读取: {reason}", "cannot read it: {reason}"},
    {Problem::kNoIntensities, "其中没有强度", "it holds no intensities"},
    {Problem::kNoPeak, "--spectrum {file}: 没有高出基线 {n} 倍噪声 sigma 的峰",
     "--spectrum {file}: no peak stands {n} noise sigmas above the baseline"},
}};

// Walks the table at compile time and compares each row's enumerator with its index. Said indexes
// without searching, so two swapped rows would otherwise print the wrong message with no other
// sign.
constexpr bool InProblemOrder() {
  for (std::size_t i = 0; i < kProblems.size(); ++i) {
    if (static_cast<std::size_t>(kProblems[i].problem) != i) return false;
  }
  return true;
}
static_assert(InProblemOrder(), "kProblems rows must follow the order of Problem");

// Picks the row by the enumerator's value, takes English for Lang::kEn and Chinese for any other
// language, then applies the fills one after another, each to the text the previous one produced.
// With no fills the row's text comes back as it stands.
std::string Said(Problem problem, std::initializer_list<std::pair<std::string_view, std::string_view>> fills = {}) {
  const ProblemRow& row = kProblems[static_cast<std::size_t>(problem)];
  std::string text(MessageLanguage() == Lang::kEn ? row.en : row.zh);
  for (const auto& [key, value] : fills) text = Filled(text, key, value);
  return text;
}

// Built from the lamp table itself, so the list in the refusal follows that table; the help text
// and the description of --lamp name the lamps separately.
std::string LampList() {
  std::vector<std::string_view> names;
  for (const Lamp& l : Lamps()) names.push_back(l.name);
  return ListOf(names);
}

std::string ParameterList() {
  std::vector<std::string_view> names;
  for (const FitParameterInfo& p : kFitParameters) names.push_back(p.name);
  return ListOf(names);
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", a trailing separator adds an empty last piece,
// and an empty text gives one empty piece, so the result has at least one element. Callers rely on
// this to refuse "12,,40" or "5:" instead of skipping the gap.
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

// The text goes in as an argument of %s, not as the format, since it can hold a file name or
// option value with percent signs.
void Message(std::FILE* err, const std::string& text) { std::fprintf(err, "sorvane-calc: %s\n", text.c_str()); }

// Prints the problem and then the pointer to the help, and returns the usage status so that a
// caller can report and leave in one return statement.
int Usage(std::FILE* err, const std::string& text) {
  Message(err, text);
  // The qualified name selects the Said declared directly in cli, which takes a Msg; the one above
  // takes a Problem.
  std::fprintf(err, "%s\n", cli::Said(Msg::kSeeHelp, {{"{command}", "sorvane-calc calibrate"}}).c_str());
  return 2;
}

// Stores one starting pixel instead of a pixel for each value: ReadSpectrum insists that given
// pixels run on by one, so intensity[i] belongs to pixel firstPixel + i. Without a pixel column
// the numbering starts at 1.
struct Spectrum {
  std::vector<double> intensity;
  double firstPixel = 1;
};

// The rows of a spectrum text; a problem names the line.
std::string ReadSpectrum(std::istream& in, Spectrum& s) {
  // Returns an empty string on success and the message otherwise, so the caller tests the text
  // itself. On a problem s may already hold the rows read before it and must not be used.
  std::string line;
  int number = 0;
  bool seenData = false;
  std::optional<double> lastPixel;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the number in a message is the line's place in
    // the file.
    ++number;
    // Input with CRLF line ends leaves the carriage return on the line, where it would become part
    // of the last number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // A comma anywhere makes the comma the separator; otherwise a tab is tried. A line with
    // neither comes back as one field.
    std::vector<std::string> fields = Split(line, line.find(',') != std::string::npos ? ',' : '\t');
    // One field that still contains blanks is either padded or separated by spaces, so it is cut
    // again at runs of white space: "  12 " becomes "12", and "100 2.5" becomes a pixel and an
    // intensity.
    if (fields.size() == 1 && line.find_first_of(" \t") != std::string::npos) {
      std::istringstream words(line);
      fields.clear();
      for (std::string w; words >> w;) fields.push_back(w);
    }
    std::vector<double> values;
    // One field is an intensity, two are pixel and intensity; three or more make the row
    // unreadable even if all of them are numbers.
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
      return Said(Problem::kNotASpectrumLine, {{"{n}", std::to_string(number)}, {"{text}", Echo(line)}});
    }
    seenData = true;
    if (values.size() == 2) {
      // The comparison is exact: after pixel 10 only 11 passes, while 10 again, 12 or 10.5 is
      // refused. A gap would shift every later intensity, because positions are rebuilt from
      // firstPixel by counting.
      if (lastPixel && values[0] != *lastPixel + 1) {
        std::string a, b;
        AppendShortest(a, values[0]);
        AppendShortest(b, *lastPixel);
        return Said(Problem::kPixelDoesNotFollow, {{"{n}", std::to_string(number)}, {"{pixel}", a}, {"{last}", b}});
      }
      if (!lastPixel) s.firstPixel = values[0];
      lastPixel = values[0];
      s.intensity.push_back(values[1]);
    } else {
      // Once a row has given its pixel, a lone number cannot be told apart from a row that lost
      // one of its fields, so it is refused instead of being counted as the next pixel.
      if (lastPixel) return Said(Problem::kIntensityWithoutPixel, {{"{n}", std::to_string(number)}});
      s.intensity.push_back(values[0]);
    }
    // Text can parse as a number and still be infinite or NaN. The check follows the push so that
    // it covers both row shapes, and fields.back() is the intensity in either.
    if (!std::isfinite(s.intensity.back())) {
      return Said(Problem::kIntensityNotFinite, {{"{n}", std::to_string(number)}, {"{text}", Echo(fields.back())}});
    }
  }
  // The loop ends in the same way at the end of the input and on a read error; bad() tells them
  // apart, so a spectrum cut short by an error is not fitted as if it were whole.
  if (in.bad()) return Said(Problem::kCannotRead, {{"{reason}", std::strerror(errno)}});
  if (s.intensity.empty()) return Said(Problem::kNoIntensities);
  return {};
}

// Values and errors are objects keyed by name, the correlation a plain matrix, so parameter_names
// is written beside it to label rows and columns. That needs params to begin with the fitted
// parameters in the matrix's order; entries beyond the matrix's size appear in the first two
// objects but not among the names.
void WriteParametersJson(JsonWriter& json, const Calibration& c, const std::vector<NamedValue>& params) {
  json.BeginObject("parameters");
  for (const NamedValue& p : params) json.Number(p.name, p.value);
  json.EndObject();
  json.BeginObject("errors");
  for (const NamedValue& p : params) json.Number(p.name, p.error);
  json.EndObject();
  // A calibration holds a model fit or else a polynomial fit; where model is empty, poly is read
  // without a test.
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

// Without a laser the columns that depend on it are left out altogether, not written empty.
// WriteJson and both passes of WriteCsv ask here, which keeps header and rows in step.
bool HasColumn(const Calibration& c, const CalibrationColumn& col) {
  return !col.laserOnly || c.request.laser.has_value();
}

// The peaks argument is set just for a --spectrum run and adds the search's baseline, noise and
// threshold; peaks typed by hand produce no such object.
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
    // free and onBound run in parallel: entry i of onBound says whether parameter i of free ended
    // on its bound. A polynomial fit leaves the array empty.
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
  // unmatchedPeaks holds indices into the request's peaks, not pixels, so each is looked up there.
  // Pairs given by hand may come without an identification, and the array is then written empty.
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

// Header and rows walk the same columns with the same filter. A missing value still gets its comma
// and leaves an empty cell, so a lamp line without a peak keeps its later figures under the right
// headings.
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

// Right-aligns a figure with four decimals, or "-" for a missing one: 546.0735 in width 12 gets
// four spaces in front. A cell wider than the column is written whole and pushes the rest of the
// row to the right.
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
    // The error is optional, and a parameter without one is printed without the ± part.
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
  // The headings are spaced by hand to the widths passed to Fixed below, four of 12 and two of 11;
  // change both together.
  out += "\n  wavelength       pixel   predicted      fitted   resid nm   resid px\n";
  for (const CalibrationRow& row : CalibrationRows(c)) {
    Fixed(out, row.wavelength, 12);
    Fixed(out, row.pixel, 12);
    Fixed(out, row.predicted, 12);
    Fixed(out, row.fitted, 12);
    Fixed(out, row.residualNm, 11);
    Fixed(out, row.residualPx, 11);
    // A row gets at most one note, the most specific first: a blend, then a rejection with its
    // distance, and the plain "no peak" just when neither explains the missing pixel.
    if (row.blendedWith) {
      std::snprintf(buf, sizeof buf, "  blended with %.4f", *row.blendedWith);
      out += buf;
    } else if (row.rejectedPx) {
      std::snprintf(buf, sizeof buf, "  rejected: %.4f px off the fit", *row.rejectedPx);
      out += buf;
    } else if (!row.pixel) {
      out += "  no peak within tolerance";
    }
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
  // Starts from the nominal table of the page's setup and replaces the figures that depend on
  // wavelength; the other columns keep their nominal values. Any format but JSON is written as
  // CSV, so a text run with --table gives CSV as well.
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
      // The argument is a PixelTable here, so this resolves to another HasColumn than the one for
      // calibration columns above.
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
    // The fit is evaluated at the row's offset, not at the pixel number shown to the user. The
    // wavelength has to be replaced first, because wavenumber, shift and the bandwidth in cm-1 are
    // computed from it.
    row.wavelength = c.Wavelength(j);
    // There are 10000000 nm in a centimetre, so 500 nm gives 20000 cm-1. With a laser at 532 nm, a
    // pixel at 550 nm has a shift of 18796.99 - 18181.82, about 615.17 cm-1.
    row.wavenumber = 10000000 / row.wavelength;
    if (t.laser) row.shift = 10000000 / *t.laser - 10000000 / row.wavelength;
    row.bandwidthNm = c.Dispersion(j);
    // A width in nm becomes one in cm-1 through the derivative of 10000000 / wavelength: 0.1 nm at
    // 500 nm is 1000000 / 250000 = 4 cm-1.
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
    // Checked after each complete row, so a long table goes out in pieces. When it fails, the
    // closing brackets of the JSON are skipped too.
    if (!out.FlushIfFull()) return;  // the reader has gone: nothing more is written
  }
  if (format == Format::kJson) {
    json.EndArray();
    json.EndObject();
  }
}

}  // namespace

// The options are bound by reference to the fields of a, which must therefore outlive the parsing.
// A validator returns an empty string to accept and its message to refuse. Rules that involve more
// than one option are left to RunCalibrate, since a validator sees a single value.
void AddCalibrateOptions(CLI::App& app, CalibrateArgs& a) {
  AddPageOptions(app, a.page);
  app.add_option("--lamp", a.lamp, "Calibration lamp whose lines the peaks are: neon, argon, mercury-argon, krypton, xenon")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return LampNamed(text) ? std::string() : Said(Problem::kNotALamp, {{"{text}", Echo(text)}, {"{list}", LampList()}});
          },
          ""));
  app.add_option("--spectrum", a.spectrum, "Measured lamp spectrum: one intensity per line, or pixel,intensity rows (- for stdin)")
      ->type_name("FILE");
  app.add_option("--peaks", a.peaks, "Pixels of the lamp's peaks, from 1, comma-separated")->type_name("P1,P2,...");
  app.add_option("--pair", a.pairs, "A line at a pixel (from 1) of a known wavelength; repeat for each line")
      ->type_name("PIXEL:NM")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Exactly two numeric parts are required, which is what lets RunCalibrate split the
            // pair again and unwrap both numbers without a test.
            const std::vector<std::string> parts = Split(text, ':');
            if (parts.size() == 2 && WholeTextToDouble(parts[0]) && WholeTextToDouble(parts[1])) return {};
            return Said(Problem::kNotAPair, {{"{text}", Echo(text)}});
          },
          ""));
  app.add_option("--fit", a.fit, "What is fitted: the instrument's physical model or a polynomial")
      ->type_name("model|poly")
      ->check(OneOf(kFitRows, {"拟合方式", "a fit"}))
      ->capture_default_str();
  app.add_option("--free", a.free, "The model's free parameters, comma-separated [turn,focal]")
      ->type_name("turn,focal,tilt,shift")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Each name is checked by itself, so an empty piece, as in "turn,", is looked up like
            // any other name.
            for (const std::string& name : Split(text, ',')) {
              if (!FitParameterNamed(name)) {
                return Said(Problem::kNotAParameter, {{"{text}", Echo(name)}, {"{list}", ParameterList()}});
              }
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

// Needs arguments that went through the options above: several optionals are unwrapped here on the
// strength of those checks. Usage conflicts are settled before the spectrum is opened, so a wrong
// combination of options does not wait on standard input.
int RunCalibrate(const CalibrateArgs& a, Format format, Output& out, std::FILE* err) {
  // Usage first.
  const bool lampGiven = a.lamp.has_value();
  if (!lampGiven && (a.peaks || a.spectrum)) {
    return Usage(err, Said(Problem::kNeedsLamp, {{"{option}", a.peaks ? "--peaks" : "--spectrum"}}));
  }
  if (!lampGiven && a.pairs.empty()) return Usage(err, Said(Problem::kNeedsLines));
  if (lampGiven && !a.pairs.empty()) return Usage(err, Said(Problem::kPairsOrLamp));
  if (lampGiven && !a.peaks && !a.spectrum) return Usage(err, Said(Problem::kLampNeedsPeaks, {{"{lamp}", *a.lamp}}));
  if (a.peaks && a.spectrum) return Usage(err, Said(Problem::kPeaksOrSpectrum));
  const auto fit = static_cast<FitKind>(ChoiceValue(kFitRows, a.fit));
  // Whether --free or --degree was given matters, not its value, so even --degree 3, which equals
  // the default, is refused with the model fit.
  if (a.free && fit == FitKind::kPoly) return Usage(err, Said(Problem::kFreeIsModel));
  if (a.degree && fit == FitKind::kModel) return Usage(err, Said(Problem::kDegreeIsPoly));
  int degree = 3;
  if (a.degree) {
    degree = *WholeTextToInt(*a.degree);
    if (degree < 1 || degree > 5) return Usage(err, Said(Problem::kDegreeRange, {{"{text}", Echo(*a.degree)}}));
  }
  std::vector<double> peaks;
  if (a.peaks) {
    // Unlike --pair, the list has no validator of its own, so each piece is checked here and an
    // empty one is reported as not being a number.
    for (const std::string& p : Split(*a.peaks, ',')) {
      const std::optional<double> v = WholeTextToDouble(p);
      if (!v) return Usage(err, "--peaks: " + cli::Said(Msg::kNotANumber, {{"{text}", Echo(p)}}));
      peaks.push_back(*v);
    }
  }
  double threshold = kDefaultPeakThreshold;
  if (a.threshold) {
    threshold = *WholeTextToDouble(*a.threshold);
    // Written as a negated comparison so that NaN fails as well. Zero is allowed for the
    // threshold, but not for the tolerance below.
    if (!(threshold >= 0) || !std::isfinite(threshold)) {
      return Usage(err, Said(Problem::kThreshold, {{"{text}", Echo(*a.threshold)}}));
    }
  }
  double tolerance = kDefaultMatchTolerance;
  if (a.tolerance) {
    tolerance = *WholeTextToDouble(*a.tolerance);
    if (!(tolerance > 0) || !std::isfinite(tolerance)) {
      return Usage(err, Said(Problem::kTolerance, {{"{text}", Echo(*a.tolerance)}}));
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
      if (!file) {
        return Usage(err, Said(Problem::kCannotOpen, {{"{text}", Echo(*a.spectrum)}, {"{reason}", std::strerror(errno)}}));
      }
      problem = ReadSpectrum(file, s);
    }
    if (!problem.empty()) return Usage(err, Said(Problem::kInSpectrum, {{"{file}", *a.spectrum}, {"{problem}", problem}}));
    search = FindPeaks(s.intensity, threshold, s.firstPixel);
    if (search->peaks.empty()) {
      // The threshold is quoted as the user typed it. The 5 shown without --threshold is a literal
      // apart from kDefaultPeakThreshold, so a change of the default has to be made in both
      // places.
      Message(err, Said(Problem::kNoPeak, {{"{file}", *a.spectrum}, {"{n}", a.threshold ? *a.threshold : std::string("5")}}));
      return 1;
    }
    // The list is still empty at this point, because --peaks together with --spectrum was refused
    // above; typed and found peaks never mix.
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
    // Without --free the list stays empty, and the choice of parameters is left to Calibrate.
    for (const std::string& name : Split(*a.free, ',')) rq.free.push_back(*FitParameterNamed(name));
  }
  // The request carries either a lamp with its peaks or finished pairs, never both, as the usage
  // checks ensured.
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
  // An empty fit means that the lines could not make a calibration; refusal then holds the reason.
  // Nothing has been put into the output by then.
  if (!c.fit) {
    Message(err, c.refusal);
    return 1;
  }
  // Takes precedence over the switch below, so --table replaces the report of the fit in every
  // format.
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
