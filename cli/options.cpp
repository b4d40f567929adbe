/*
 * Checks option values while CLI11 parses them and turns the names among them into numbers. A
 * validator accepts with an empty text or refuses with a message from Said, worded at the moment
 * of refusal, so the language must be set before the parse. Number options keep the typed text in
 * an optional that stays empty when the option is absent. Named choices are rewritten to their
 * table's spelling by OneOf and looked up again by ChoiceValue, both through Find.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "calc/angle.h"
#include "calc/grating.h"
#include "calc/numtext.h"
#include "calc/setup.h"
#include "calc/waveconv.h"
#include "cli/messages.h"
#include "presets/presets.h"

namespace sorvane::cli {
namespace {

constexpr std::array<Choice, 3> kFormatRows{{{"text", 0}, {"csv", 1}, {"json", 2}}};
constexpr std::array<Choice, 2> kLangRows{{{"zh", static_cast<int>(Lang::kZh)}, {"en", static_cast<int>(Lang::kEn)}}};
constexpr std::array<Choice, 2> kAngleUnitRows{{{"deg", kDegrees}, {"rad", kRadians}}};
// The two spellings of one unit stand side by side because ChoiceList drops a name only when its
// value equals the one just before it.
constexpr std::array<Choice, 4> kWaveUnitRows{{{"nm", kNm}, {"cm-1", kWavenumber}, {"ev", kEv}, {"eV", kEv}}};
constexpr std::array<Choice, 3> kSolveTargetRows{
    {{"alpha", kSolveAlpha}, {"beta", kSolveBeta}, {"wavelength", kSolveWavelength}}};

// Any case, as the Python module takes names: "EV", "Rad", "BETA".
const Choice* Find(std::span<const Choice> choices, std::string_view name) {
  // Both sides are lowered and the first match wins, so "eV" and "EV" find the "ev" row and OneOf
  // writes them as "ev".
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const Choice& c : choices) {
    if (std::ranges::equal(c.name, name, {}, lower, lower)) return &c;
  }
  return nullptr;
}

// Unlike ListOf, puts no "or" before the last name.
template <std::size_t N>
std::string NameList(const std::array<std::string_view, N>& names) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) list += MessageLanguage() == Lang::kEn ? ", " : "、";
    list += names[i];
  }
  return list;
}

}  // namespace

const std::span<const Choice> kFormats{kFormatRows};
const std::span<const Choice> kLangs{kLangRows};
const std::span<const Choice> kAngleUnits{kAngleUnitRows};
const std::span<const Choice> kWaveUnits{kWaveUnitRows};
const std::span<const Choice> kSolveTargets{kSolveTargetRows};

CLI::Validator NumberText() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return WholeTextToDouble(text) ? std::string() : Said(Msg::kNotANumber, {{"{text}", Echo(text)}});
      },
      "");
}

CLI::Validator IntegerText(int min) {
  return CLI::Validator(
      [min](std::string& text) -> std::string {
        const std::optional<int> v = WholeTextToInt(text);
        // With the default floor INT_MIN every int passes, so a refusal means the text is no int
        // at all and the fixed range is named. With min 0, "-7" reads as an int but falls below
        // the floor, and the message gives 0 as the lower end.
        if (v && *v >= min) return {};
        if (min == INT_MIN) return Said(Msg::kNotAnInteger, {{"{text}", Echo(text)}});
        return Said(Msg::kNotAnIntegerFrom, {{"{text}", Echo(text)}, {"{min}", std::to_string(min)}});
      },
      "");
}

CLI::Validator ModelName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (SpectrometerModelRow(text)) return {};
        return Said(Msg::kNotAModel, {{"{text}", Echo(text)},
                                      {"{list}", NameList(SpectrometerModelNames)},
                                      {"{alias}", CustomModelAlias},
                                      {"{custom}", SpectrometerModelNames[static_cast<std::size_t>(CustomModelRow)]}});
      },
      "");
}

CLI::Validator CcdName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (CcdRow(text)) return {};
        return Said(Msg::kNotACcd, {{"{text}", Echo(text)}, {"{list}", NameList(CcdNames)}});
      },
      "");
}

std::string ChoiceList(std::span<const Choice> choices) {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0 && choices[i].value == choices[i - 1].value) continue;  // another spelling
    names.push_back(choices[i].name);
  }
  return ListOf(names);
}

// The validator holds choices and what as views, so the table and both words must live until the
// parse is over; the tables above are static and the calls here pass literals.
CLI::Validator OneOf(std::span<const Choice> choices, Words what) {
  return CLI::Validator(
      [choices, what](std::string& text) -> std::string {
        if (const Choice* c = Find(choices, text)) {
          text = c->name;  // the name as the outputs spell it
          return {};
        }
        return Said(Msg::kNotOneOf, {{"{text}", Echo(text)}, {"{what}", Said(what)}, {"{list}", ChoiceList(choices)}});
      },
      "");
}

int ChoiceValue(std::span<const Choice> choices, std::string_view name) {
  const Choice* c = Find(choices, name);
  // A name not in the table falls back to the first choice, so choices must not be empty.
  return c ? c->value : choices.front().value;
}

// The options write into args, and capture_default_str takes the defaults from it now, so args
// must hold them before this call and outlive the parse.
void AddCommonOptions(CLI::App& app, CommonArgs& args) {
  app.add_option("--format", args.format, "Output: text for people, csv or json for programs")
      ->type_name("text|csv|json")
      ->transform(OneOf(kFormats, {"格式", "a format"}))
      ->capture_default_str();
  app.add_option("--lang", args.lang, "Language of the text output and of refusals: zh (as the window) or en")
      ->type_name("zh|en")
      ->transform(OneOf(kLangs, {"语言", "a language"}))
      ->capture_default_str();
}

// The callback keeps a reference to text, which must outlive the parse, and runs only when the
// option is on the command line. The check comes before it, so a stored text has passed
// NumberText.
CLI::Option* AddNumberOption(CLI::App& app, const std::string& name, std::optional<std::string>& text,
                             const std::string& unit, const std::string& description) {
  return app.add_option_function<std::string>(name, [&text](const std::string& value) { text = value; }, description)
      ->type_name(unit)
      ->check(NumberText());
}

CLI::Option* AddIntegerOption(CLI::App& app, const std::string& name, std::optional<std::string>& text,
                              const std::string& description, int min) {
  return app.add_option_function<std::string>(name, [&text](const std::string& value) { text = value; }, description)
      ->type_name("INT")
      ->check(IntegerText(min));
}

}  // namespace sorvane::cli
