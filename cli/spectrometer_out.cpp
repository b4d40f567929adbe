/*
 * Prints a calculated setup and its coverage summary. WriteSpectrometer derives the summary and
 * the report once, then takes one of two paths. For JSON and CSV, ListFigures pushes the figures
 * in a fixed order into a FigureSink: JsonSink nests the groups as objects, CsvSink flattens them
 * into dotted column names. The text path skips the sinks and writes labelled lines through
 * TextLines. Begin and End calls must pair up, and a sink's output is complete only after Finish
 * or AppendTo.
 */
#include "cli/spectrometer_out.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/angle.h"
#include "calc/coverage.h"
#include "calc/numtext.h"
#include "cli/jsonwriter.h"

namespace sorvane::cli {
namespace {

// The window's report with its CR LF line breaks as LF.
std::string ReportText(const SpectrometerResult& result) {
  const std::string crlf = FormatSpectrometerReport(result);
  std::string lf;
  lf.reserve(crlf.size());
  for (std::size_t i = 0; i < crlf.size(); ++i) {
    // Drops a CR only when an LF follows, so "a\r\nb" becomes "a\nb" while a lone CR stays. The
    // length test keeps the look-ahead inside the string when a CR comes last.
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
    lf += crlf[i];
  }
  return lf;
}

// ---------------------------------------------------------------------------------------------
// The figures, listed once for both machine formats.

class FigureSink {
 public:
  virtual ~FigureSink() = default;
  virtual void Text(std::string_view key, std::string_view value) = 0;  // text for people, not a figure
  // An empty value is still passed on, and the sink decides how to show it: null in JSON, a blank
  // field in CSV.
  virtual void Number(std::string_view key, std::optional<double> value) = 0;
  virtual void Integer(std::string_view key, std::optional<std::int64_t> value) = 0;
  virtual void Bool(std::string_view key, std::optional<bool> value) = 0;
  // A short word from a fixed set, which gets a CSV column, unlike Text.
  virtual void Word(std::string_view key, std::optional<std::string_view> value) = 0;
  // A group of figures; absent when it does not apply (its figures are then all empty).
  virtual void Begin(std::string_view key, bool present) = 0;
  // Closes the innermost open group and is called for absent groups too.
  virtual void End() = 0;
};

// The order of the calls is the order of the JSON keys and of the CSV columns. No call is skipped
// when a figure is missing, so the CSV header is the same for all setups.
void ListFigures(const PageSetup& setup, const CoverageSummary& s, std::string_view report, FigureSink& sink) {
  const SpectrometerResult& r = setup.result;
  sink.Text("report", report);
  sink.Number("alpha", r.alpha);
  sink.Number("beta", r.beta);
  // The angles are held in radians, so π/6 is listed as about 0.5236 above and as 30 here.
  sink.Number("alpha_deg", RadToDeg(r.alpha));
  sink.Number("beta_deg", RadToDeg(r.beta));
  sink.Number("linear_dispersion", r.linearDispersion);
  sink.Number("pixel_bandwidth", r.pixelBandwidth);
  sink.Number("fwhm_bandwidth", r.fwhmBandwidth);
  sink.Number("start_wavelength", r.startWavelength);
  sink.Number("end_wavelength", r.endWavelength);
  sink.Number("spectral_range", r.spectralRange);

  sink.Begin("coverage", true);
  sink.Number("start_wavelength", s.startWavelength);
  sink.Number("end_wavelength", s.endWavelength);
  sink.Number("start_wavenumber", s.startWavenumber);
  sink.Number("end_wavenumber", s.endWavenumber);
  sink.Number("laser", s.laser);
  sink.Number("start_shift", s.startShift);
  sink.Number("end_shift", s.endShift);
  sink.Bool("laser_in_window", s.laserInWindow);
  sink.Number("center_wavelength", s.centerWavelength);
  sink.Number("center_bandwidth", s.centerBandwidth);
  sink.Number("center_bandwidth_cm1", s.centerBandwidthCm1);

  // A null pointer stands for "no overlap". The group's figures are still listed, as empty values,
  // to keep their CSV columns.
  const HigherOrderOverlap* up = s.higherOrder ? &*s.higherOrder : nullptr;
  sink.Begin("higher_order", up != nullptr);
  // The explicit optional gives both branches of the conditional a common type; a bare number and
  // nullopt have none.
  sink.Integer("order", up ? std::optional<std::int64_t>(up->order) : std::nullopt);
  sink.Number("from", up ? std::optional<double>(up->from) : std::nullopt);
  sink.Number("to", up ? std::optional<double>(up->to) : std::nullopt);
  sink.Bool("longpass_clears", up ? std::optional<bool>(up->longpassClears) : std::nullopt);
  // Already optional, so it needs no wrapping: a present overlap may still have no filter limits.
  sink.Number("longpass_min", up ? up->longpassMin : std::nullopt);
  sink.Number("longpass_max", up ? up->longpassMax : std::nullopt);
  sink.End();

  const LowerOrderOverlap* down = s.lowerOrder ? &*s.lowerOrder : nullptr;
  sink.Begin("lower_order", down != nullptr);
  sink.Integer("order", down ? std::optional<std::int64_t>(down->order) : std::nullopt);
  sink.Number("from", down ? std::optional<double>(down->from) : std::nullopt);
  sink.Number("to", down ? std::optional<double>(down->to) : std::nullopt);
  sink.End();

  sink.Number("slit_bandpass", s.slitBandpass);
  sink.Number("pixel_bandpass", s.pixelBandpass);
  sink.Number("resolution", s.resolution);
  sink.Word("limited_by",
            s.limitedBy ? std::optional<std::string_view>(ResolutionLimitName(*s.limitedBy)) : std::nullopt);
  sink.Number("resolving_power", s.resolvingPower);
  // Closes "coverage", which was opened before the two order groups and goes on after them.
  sink.End();
}

class JsonSink final : public FigureSink {
 public:
  // Opens the root object at once. Finish closes it and must be called once, after the last
  // figure; the destructor does not do it.
  explicit JsonSink(std::string& out) : json_(out) { json_.BeginObject(); }
  void Finish() { json_.EndObject(); }

  void Text(std::string_view key, std::string_view value) override {
    if (Live()) json_.String(key, value);
  }
  void Number(std::string_view key, std::optional<double> value) override {
    if (Live()) json_.Number(key, value);
  }
  void Integer(std::string_view key, std::optional<std::int64_t> value) override {
    if (Live()) json_.Integer(key, value);
  }
  void Bool(std::string_view key, std::optional<bool> value) override {
    if (Live()) json_.Bool(key, value);
  }
  void Word(std::string_view key, std::optional<std::string_view> value) override {
    if (Live()) json_.String(key, value);
  }
  void Begin(std::string_view key, bool present) override {
    // An absent group is a single null under its key. Inside a group that is itself null, not even
    // that is written.
    if (Live()) {
      if (present) {
        json_.BeginObject(key);
      } else {
        json_.Null(key);
      }
    }
    // Pushed for absent groups as well, so that End can pop without asking. A present group within
    // a null one is marked as not written.
    open_.push_back(present && Live());
  }
  void End() override {
    // Only a group that was really opened as an object may be closed as one.
    if (open_.back()) json_.EndObject();
    open_.pop_back();
  }

 private:
  // Looking at the innermost group is enough, because Begin has already combined its state with
  // that of the groups around it. Outside all groups, figures are written.
  bool Live() const { return open_.empty() || open_.back(); }

  JsonWriter json_;
  std::vector<bool> open_;  // per group: written (true) or null
};

class CsvSink final : public FigureSink {
 public:
  void Text(std::string_view, std::string_view) override {}  // many lines: not a CSV field
  void Number(std::string_view key, std::optional<double> value) override {
    // Field comes first: it adds the column name and the separating commas, after which an empty
    // value simply leaves the cell blank.
    Field(key);
    if (value) AppendShortest(row_, *value);
  }
  void Integer(std::string_view key, std::optional<std::int64_t> value) override {
    Field(key);
    if (value) AppendInteger(row_, *value);
  }
  void Bool(std::string_view key, std::optional<bool> value) override {
    Field(key);
    if (value) row_ += *value ? "true" : "false";
  }
  void Word(std::string_view key, std::optional<std::string_view> value) override {
    Field(key);
    // Appended without quoting, so a word must not contain a comma, a quote or a line break.
    if (value) row_ += *value;
  }
  // Ignores whether the group is present, as its columns are needed either way.
  void Begin(std::string_view key, bool) override { path_.push_back(key); }
  void End() override { path_.pop_back(); }

  // The two lines grow side by side and reach the caller's string only here.
  void AppendTo(std::string& out) const {
    out += header_;
    out += '\n';
    out += row_;
    out += '\n';
  }

 private:
  void Field(std::string_view key) {
    // The test has to look at header_, not row_: after a blank first value row_ is still empty,
    // and the comma that marks that blank would be lost.
    if (!header_.empty()) {
      header_ += ',';
      row_ += ',';
    }
    // Inside two groups the key "order" becomes "coverage.lower_order.order".
    for (std::string_view part : path_) {
      header_ += part;
      header_ += '.';
    }
    header_ += key;
  }

  // Holds views, so a group's key must stay alive until its End; ListFigures passes literals.
  std::vector<std::string_view> path_;
  std::string header_;
  std::string row_;
};

// ---------------------------------------------------------------------------------------------
// Text for people.

class TextLines {
 public:
  TextLines(std::string& out, Lang lang) : out_(out), lang_(lang) {}
  std::string_view operator[](Label label) const { return LabelText(label, lang_); }

  // "label: value unit"
  TextLines& Put(Label label, double value, std::string_view unit) {
    out_ += (*this)[label];
    out_ += ": ";
    Value(value, unit);
    return *this;
  }
  // ", label: value unit" on the same line
  TextLines& And(Label label, double value, std::string_view unit) {
    out_ += ", ";
    return Put(label, value, unit);
  }
  // Returns nothing and so ends a chain. An empty unit leaves no trailing space.
  void Value(double value, std::string_view unit) {
    AppendFixed4(out_, value);
    if (!unit.empty()) {
      out_ += ' ';
      out_ += unit;
    }
  }
  void Raw(std::string_view text) { out_ += text; }
  void EndLine() { out_ += '\n'; }

 private:
  std::string& out_;
  Lang lang_;
};

void WriteSummaryText(const PageSetup& setup, const CoverageSummary& s, Lang lang, std::string& out) {
  TextLines t(out, lang);
  const std::string_view deg = t[Label::kDegrees];
  t.Put(Label::kAlpha, RadToDeg(setup.result.alpha), deg).And(Label::kBeta, RadToDeg(setup.result.beta), deg).EndLine();
  // The start wavelength stands for all figures taken from pixel rows: the wavenumbers, the centre
  // pixel's figures and, with a laser, the shifts are read without a test of their own.
  const bool rows = s.startWavelength.has_value();
  if (rows) {
    t.Put(Label::kStartWavenumber, *s.startWavenumber, "cm-1").And(Label::kEndWavenumber, *s.endWavenumber, "cm-1");
    t.EndLine();
  } else {
    t.Raw(t[Label::kNoRows]);
    t.EndLine();
  }
  // The laser line is shown even when there are no pixel rows; the shifts need both.
  if (s.laser) {
    t.Put(Label::kLaser, *s.laser, "nm").EndLine();
    if (rows) {
      t.Put(Label::kStartShift, *s.startShift, "cm-1").And(Label::kEndShift, *s.endShift, "cm-1").EndLine();
      t.Raw(t[Label::kLaserInWindow]);
      t.Raw(": ");
      t.Raw(t[*s.laserInWindow ? Label::kYes : Label::kNo]);
      t.EndLine();
    }
  }
  if (rows) {
    // Spelled out piece by piece because a space follows the bandwidth label here, where And would
    // write a colon.
    t.Raw(t[Label::kCenterPixel]);
    t.Raw(": ");
    t.Value(*s.centerWavelength, "nm");
    t.Raw(", ");
    t.Raw(t[Label::kBandwidth]);
    t.Raw(" ");
    t.Value(*s.centerBandwidth, "nm");
    t.Raw(", ");
    t.Value(*s.centerBandwidthCm1, "cm-1");
    t.EndLine();
  }
  // For order 2 from 300 to 350.5 this writes the label with {m} as 2, then ": 300.0000 - 350.5000
  // nm".
  const auto overlap = [&](std::int64_t order, double from, double to) {
    std::string m;
    AppendInteger(m, order);
    t.Raw(Filled(t[Label::kOrderOverlap], "{m}", m));
    t.Raw(": ");
    // Goes straight to out, the same string t appends to, so the order of the pieces holds.
    AppendFixed4(out, from);
    t.Raw(" - ");
    t.Value(to, "nm");
    t.EndLine();
  };
  if (s.higherOrder) {
    const HigherOrderOverlap& up = *s.higherOrder;
    overlap(up.order, up.from, up.to);
    t.Raw("  ");
    // The two filter limits are read only in this branch, so longpassClears must imply that both
    // are set.
    if (up.longpassClears) {
      t.Raw(Filled(Filled(t[Label::kLongpassClears], "{a}", FormatFixed4(*up.longpassMin)), "{b}",
                   FormatFixed4(*up.longpassMax)));
    } else {
      t.Raw(t[Label::kLongpassCannot]);
    }
    t.EndLine();
  }
  if (s.lowerOrder) overlap(s.lowerOrder->order, s.lowerOrder->from, s.lowerOrder->to);
  t.Put(Label::kSlitBandpass, s.slitBandpass, "nm").EndLine();
  if (s.pixelBandpass) t.Put(Label::kPixelBandpass, *s.pixelBandpass, "nm").EndLine();
  // A known resolution must come with its limiting cause and the resolving power, as both are read
  // untested.
  if (s.resolution) {
    t.Put(Label::kResolution, *s.resolution, "nm");
    t.Raw(", ");
    t.Raw(t[*s.limitedBy == ResolutionLimit::kPixels ? Label::kLimitedByPixels : Label::kLimitedBySlit]);
    t.EndLine();
    t.Raw(t[Label::kResolvingPower]);
    t.Raw(": ");
    // A ratio, hence no unit, and printed without decimals.
    t.Raw(FormatFixed0(*s.resolvingPower));
    t.EndLine();
  }
}

}  // namespace

void WriteSpectrometer(const PageSetup& setup, Format format, Lang lang, std::string& out) {
  const CoverageSummary summary = SummarizeCoverage(setup.input, setup.result, setup.laser);
  const std::string report = ReportText(setup.result);
  switch (format) {
    case Format::kText:
      out += report;
      // The first break ends the report's last line, the second makes the blank line before the
      // summary.
      out += "\n\n";
      WriteSummaryText(setup, summary, lang, out);
      break;
    case Format::kJson: {
      // Writes into out while the figures are listed, whereas the CSV sink below collects them
      // first.
      JsonSink sink(out);
      ListFigures(setup, summary, report, sink);
      sink.Finish();
      break;
    }
    case Format::kCsv: {
      CsvSink sink;
      ListFigures(setup, summary, report, sink);
      sink.AppendTo(out);
      break;
    }
  }
}

}  // namespace sorvane::cli
