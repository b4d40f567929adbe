/*
 * Turns the parsed options into a PlanRequest, has PlanMeasurement work out the windows, and
 * appends the plan to the caller's string as text, CSV or JSON. AddPlanOptions binds the options
 * to a PlanArgs before the parse, PlanUsageProblem checks what the parse left open, and WritePlan
 * does the rest, so the three are meant to run in that order. CSV and JSON walk the field tables
 * of calc/plan.h, while the text is laid out by hand from the bilingual word table here.
 */
#include "cli/plan_cmd.h"

#include <array>
#include <cstddef>

#include "calc/numtext.h"
#include "calc/plan.h"
#include "cli/jsonwriter.h"
#include "cli/messages.h"
#include "presets/presets.h"

namespace sorvane::cli {
namespace {

// The integers are PlanUnit values, which RequestOf casts back. The option check and the
// conversion share this table, so a unit the parse accepts also has a value.
constexpr std::array<Choice, 2> kUnitRows{{{"nm", static_cast<int>(PlanUnit::kNm)},
                                           {"cm-1", static_cast<int>(PlanUnit::kShift)}}};
const std::span<const Choice> kUnits{kUnitRows};

// The words of the text output; {n}, {k} and {p} stand for numbers.
enum class Word : int {
  // The order is that of the rows in kWords, because the enumerator is the row's index.
  kRange,
  kLaser,
  kRaisedByEdge,
  kOneWindow,
  kWindows,
  kWindow,
  kCenter,
  kCenterPixel,
  kAlpha,
  kBeta,
  kStart,
  kEnd,
  kStartShift,
  kEndShift,
  kOverlapPrevious,
  kOverlapNext,
  kMarginLow,
  kMarginHigh,
  kPixels,
  kCount
};

struct WordRow {
  Word word;
  std::string_view zh;
  std::string_view en;
};

// Both languages of a row must carry the same placeholders, since WriteText fills them by name
// whichever language is chosen.
constexpr std::array<WordRow, static_cast<std::size_t>(Word::kCount)> kWords{{
    {Word::kRange, "规划范围", "range planned"},
    {Word::kLaser, "激光波长", "laser line"},
    {Word::kRaisedByEdge, "滤光片边缘 {n} 高于所给起点: 范围从边缘开始",
     "the filter edge {n} lies above the low end given: the range starts at the edge"},
    {Word::kOneWindow, "一个窗口即可覆盖整个范围", "one window covers the whole range"},
    {Word::kWindows, "需要 {k} 个窗口, 相邻窗口在两个探测器上都至少重叠 {p} 像素",
     "{k} windows, each sharing at least {p} pixels with its neighbour on both detectors"},
    {Word::kWindow, "窗口 {k}", "window {k}"},
    {Word::kCenter, "中心波长", "centre wavelength"},
    {Word::kCenterPixel, "中心像素波长", "centre pixel's wavelength"},
    {Word::kAlpha, "入射角α", "incidence angle α"},
    {Word::kBeta, "衍射角β", "diffraction angle β"},
    {Word::kStart, "起始波长", "start wavelength"},
    {Word::kEnd, "终止波长", "end wavelength"},
    {Word::kStartShift, "起始拉曼位移", "start Raman shift"},
    {Word::kEndShift, "终止拉曼位移", "end Raman shift"},
    {Word::kOverlapPrevious, "与上一窗口重叠", "overlap with the previous window"},
    {Word::kOverlapNext, "与下一窗口重叠", "overlap with the next window"},
    {Word::kMarginLow, "起点余量", "margin below the low end"},
    {Word::kMarginHigh, "终点余量", "margin above the high end"},
    {Word::kPixels, "像素", "pixels"},
}};

// Checks that row i holds word i. A forgotten last row is caught too: std::array zero-fills it, so
// its word reads as kRange (0) where 18 is expected, and the build stops.
constexpr bool WordsInOrder() {
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    if (static_cast<std::size_t>(kWords[i].word) != i) return false;
  }
  return true;
}
static_assert(WordsInOrder());

// Empty when the option was not given, and also when WholeTextToDouble gives no number.
std::optional<double> NumberOf(const std::optional<std::string>& text) {
  return text ? WholeTextToDouble(*text) : std::nullopt;
}

// The options arrive as text and become numbers here. The zeros for from and to are only
// fallbacks, as the parser requires both options.
PlanRequest RequestOf(const PlanArgs& a, const PageSetup& setup) {
  PlanRequest r;
  r.instrument = setup.input;
  r.unit = static_cast<PlanUnit>(ChoiceValue(kUnits, a.unit));
  r.from = NumberOf(a.from).value_or(0);
  r.to = NumberOf(a.to).value_or(0);
  r.laser = setup.laser;
  // Assigned only when the option is given, so that PlanRequest's own default stands otherwise.
  if (a.overlap) r.overlap = NumberOf(a.overlap).value_or(0);
  r.edge = NumberOf(a.edge);
  return r;
}

// The header loop and the row loop must skip the same fields, or the values would slide under the
// wrong column names.
void WriteCsv(const Plan& plan, std::string& out) {
  const bool laser = plan.target.laser.has_value();
  out += kPlanWindowNumberColumn;
  for (const PlanWindowFieldInfo& f : kPlanWindowFields) {
    // A field without a column name is left to the JSON; a laser-only field needs a laser line.
    if (f.csvColumn.empty() || (f.laserOnly && !laser)) continue;
    out += ',';
    out += f.csvColumn;
  }
  out += '\n';
  for (std::size_t k = 0; k < plan.windows.size(); ++k) {
    AppendInteger(out, static_cast<std::int64_t>(k) + 1);
    for (const PlanWindowFieldInfo& f : kPlanWindowFields) {
      if (f.csvColumn.empty() || (f.laserOnly && !laser)) continue;
      out += ',';
      // The comma is already written, so a missing figure leaves an empty cell and the later
      // columns keep their place.
      if (const std::optional<double> v = PlanWindowFigure(plan.windows[k], f.field)) AppendShortest(out, *v);
    }
    out += '\n';
  }
}

// Unlike the CSV, this lists all the fields, laser-only ones included, so the keys are the same
// with and without a laser.
void WriteJson(const Plan& plan, std::string& out) {
  JsonWriter json(out);
  json.BeginObject();
  json.BeginObject(kPlanTargetKey);
  for (const PlanTargetFieldInfo& f : kPlanTargetFields) json.Number(f.key, PlanTargetFigure(plan.target, f.field));
  json.EndObject();
  json.Bool(kPlanOneWindowKey, plan.oneWindow);
  json.BeginArray(kPlanWindowsKey);
  for (const PlanWindow& w : plan.windows) {
    json.BeginObject();
    for (const PlanWindowFieldInfo& f : kPlanWindowFields) json.Number(f.key, PlanWindowFigure(w, f.field));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// Appends pieces to the output in call order; the calls return the object so that a line can be
// written as one chain. It keeps a reference, so the string must outlive it.
class Text {
 public:
  Text(std::string& out, Lang lang) : out_(out), lang_(lang) {}
  // Indexing without a search is sound because the static_assert ties each row's place to its
  // word.
  std::string_view operator[](Word w) const {
    const WordRow& row = kWords[static_cast<std::size_t>(w)];
    return lang_ == Lang::kEn ? row.en : row.zh;
  }
  std::string_view operator[](Label l) const { return LabelText(l, lang_); }
  Text& Raw(std::string_view s) {
    out_ += s;
    return *this;
  }
  // "%.4f" and the unit.
  Text& Value(double v, std::string_view unit) {
    AppendFixed4(out_, v);
    if (!unit.empty()) Raw(" ").Raw(unit);
    return *this;
  }
  // "name: value unit"
  Text& Put(Word w, double v, std::string_view unit) { return Raw((*this)[w]).Raw(": ").Value(v, unit); }
  Text& Line() { return Raw("\n"); }

 private:
  std::string& out_;
  Lang lang_;
};

// Builds a separate string, because Filled needs the finished value to put in place of {n}.
std::string Fixed4(double v, std::string_view unit) {
  std::string s = FormatFixed4(v);
  s += ' ';
  s += unit;
  return s;
}

// Several optional figures are read on the strength of a partner's test: toShift follows
// fromShift, endShift follows startShift, and the nm figures follow their pixel counts. The plan
// must set such figures together.
void WriteText(const Plan& plan, const PlanRequest& request, Lang lang, std::string& out) {
  Text t(out, lang);
  const PlanTarget& target = plan.target;
  t.Raw(t[Word::kRange]).Raw(": ").Value(target.fromNm, "").Raw(" - ").Value(target.toNm, "nm");
  if (target.fromShift) t.Raw(", ").Value(*target.fromShift, "").Raw(" - ").Value(*target.toShift, "cm-1");
  t.Line();
  if (target.laser) t.Put(Word::kLaser, *target.laser, "nm").Line();
  if (target.raisedByEdge) {
    // The edge is quoted as the user gave it, in the request's unit, not converted to nm.
    // raisedByEdge must therefore be set only for a request that has an edge.
    const std::string edge = Fixed4(*request.edge, request.unit == PlanUnit::kShift ? "cm-1" : "nm");
    t.Raw(Filled(t[Word::kRaisedByEdge], "{n}", edge)).Line();
  }
  if (plan.oneWindow) {
    t.Raw(t[Word::kOneWindow]).Line();
  } else {
    std::string k;
    AppendInteger(k, static_cast<std::int64_t>(plan.windows.size()));
    std::string p;
    // The shortest form, because the overlap is a double: 20 prints as "20", not "20.0000". With
    // three windows the English line begins "3 windows, each sharing at least 20 pixels".
    AppendShortest(p, request.overlap);
    t.Raw(Filled(Filled(t[Word::kWindows], "{k}", k), "{p}", p)).Line();
  }
  const std::string_view deg = t[Label::kDegrees];
  const std::string_view px = t[Word::kPixels];
  for (std::size_t i = 0; i < plan.windows.size(); ++i) {
    const PlanWindow& w = plan.windows[i];
    std::string k;
    AppendInteger(k, static_cast<std::int64_t>(i) + 1);
    t.Raw(Filled(t[Word::kWindow], "{k}", k)).Raw(": ");
    // The setting in the form the page's boxes show it, so it can be typed in as it stands.
    if (w.input.modelRow == CustomModelRow) {
      // Each angle has its own unit, and a unit other than kDegrees is shown as radians.
      const auto unit = [&](int u) { return u == kDegrees ? deg : t[Label::kRadians]; };
      t.Raw(t[Word::kAlpha]).Raw(" ").Raw(FormatShown15(w.input.alpha)).Raw(" ").Raw(unit(w.input.alphaUnit));
      t.Raw(", ").Raw(t[Word::kBeta]).Raw(" ").Raw(FormatShown15(w.input.beta)).Raw(" ").Raw(unit(w.input.betaUnit));
      t.Line();
      // The second line gives what the setting leads to: a wavelength when angles are set, and
      // angles when a centre wavelength is set.
      t.Raw("  ").Put(Word::kCenterPixel, w.centerWavelength, "nm").Line();
    } else {
      t.Raw(t[Word::kCenter]).Raw(" ").Raw(FormatShown15(w.input.centerWavelength)).Raw(" nm").Line();
      t.Raw("  ").Put(Word::kAlpha, w.alphaDeg, deg).Raw(", ").Put(Word::kBeta, w.betaDeg, deg).Line();
    }
    t.Raw("  ").Put(Word::kStart, w.startWavelength, "nm").Raw(", ").Put(Word::kEnd, w.endWavelength, "nm").Line();
    if (w.startShift) {
      t.Raw("  ").Put(Word::kStartShift, *w.startShift, "cm-1").Raw(", ").Put(Word::kEndShift, *w.endShift, "cm-1");
      t.Line();
    }
    if (w.overlapPixelsPrevious) {
      // The width in nm stands only on this line, so a shared stretch is given in nm once, under
      // the later of its two windows.
      t.Raw("  ").Put(Word::kOverlapPrevious, *w.overlapPixelsPrevious, px).Raw(", ").Value(*w.overlapNm, "nm").Line();
    }
    if (w.overlapPixelsNext) t.Raw("  ").Put(Word::kOverlapNext, *w.overlapPixelsNext, px).Line();
    if (w.marginLowPixels) {
      t.Raw("  ").Put(Word::kMarginLow, *w.marginLowPixels, px).Raw(", ").Value(*w.marginLowNm, "nm");
      // Tested on its own, since a margin can be known in pixels and nm without a figure in cm-1.
      if (w.marginLowCm1) t.Raw(", ").Value(*w.marginLowCm1, "cm-1");
      t.Line();
    }
    if (w.marginHighPixels) {
      t.Raw("  ").Put(Word::kMarginHigh, *w.marginHighPixels, px).Raw(", ").Value(*w.marginHighNm, "nm");
      if (w.marginHighCm1) t.Raw(", ").Value(*w.marginHighCm1, "cm-1");
      t.Line();
    }
  }
}

}  // namespace

void AddPlanOptions(CLI::App& app, PlanArgs& a) {
  // Has to come before the removal below: get_option throws when no option of that name is
  // registered.
  AddPageOptions(app, a.page);
  // The plan chooses the centre wavelength.
  app.remove_option(app.get_option("--center"));
  // Stored as text and read as a number later, in RequestOf.
  AddNumberOption(app, "--from", a.from, "X", "The range's low end, in --unit")->required();
  AddNumberOption(app, "--to", a.to, "Y", "The range's high end, in --unit")->required();
  app.add_option("--unit", a.unit, "Unit of --from, --to and --edge: wavelength, or Raman shift from --laser")
      ->type_name("nm|cm-1")
      ->check(OneOf(kUnits, {"范围单位", "a unit of the range"}))
      ->capture_default_str();
  AddNumberOption(app, "--overlap", a.overlap, "PIXELS", "Pixels neighbouring windows share, on both detectors [20]");
  AddNumberOption(app, "--edge", a.edge, "VALUE", "A long-pass filter's edge, in --unit: raises the range's low end");
}

std::string PlanUsageProblem(const PlanArgs& a) {
  // A Raman shift is measured from the laser line, so a range in cm-1 means nothing without one.
  // The parse judges options singly and cannot see this pairing.
  if (a.unit == "cm-1" && !a.page.laser) return Said(Msg::kOptionNeeds, {{"{option}", "--unit cm-1"}, {"{needs}", "--laser"}});
  return {};
}

// The plan is complete before anything is written, so a refusal leaves out as it was. An empty
// return value means success.
std::string WritePlan(const PlanArgs& a, Format format, Lang lang, std::string& out) {
  const PageSetup setup = MakePageSetup(a.page);
  const PlanRequest request = RequestOf(a, setup);
  const PlanOutcome outcome = PlanMeasurement(request);
  if (outcome.refusal) {
    return PlanRefusalMessage(*outcome.refusal, lang == Lang::kEn ? PlanLanguage::kEnglish : PlanLanguage::kChinese);
  }
  switch (format) {
    case Format::kText:
      WriteText(outcome.plan, request, lang, out);
      break;
    case Format::kCsv:
      WriteCsv(outcome.plan, out);
      break;
    case Format::kJson:
      WriteJson(outcome.plan, out);
      break;
  }
  return {};
}

}  // namespace sorvane::cli
