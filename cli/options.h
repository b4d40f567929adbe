#pragma once

// The command line's vocabulary: checks of option values (CLI11 validators whose message names
// the option and the text), and the names of formats, units and targets.

#include <CLI/CLI.hpp>
#include <climits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/labels.h"
#include "cli/messages.h"

namespace sorvane::cli {

// One number and nothing else, blanks around it aside, as calc's whole reading takes it:
// "20O" gives `"20O" is not a number`.
CLI::Validator NumberText();
// The same for an int option from min up: `"1.5" is not an integer from -2147483648 to 2147483647`,
// or with a min, `"-7" is not an integer from 0 to 2147483647`.
CLI::Validator IntegerText(int min = INT_MIN);

// A model list entry ("Vorsa-200" … "自定义", or "custom"); the message lists them.
CLI::Validator ModelName();
// A detector list entry; the message lists them.
CLI::Validator CcdName();

// A name standing for one value of a small set.
struct Choice {
  std::string_view name;
  int value;
};

// The value's name must be one of choices, in any case; as a transform it then spells the value
// as the choice does, for the outputs. what is the thing chosen ({"格式", "a format"}), for the
// message.
CLI::Validator OneOf(std::span<const Choice> choices, Words what);
// The value of a name OneOf accepted.
int ChoiceValue(std::span<const Choice> choices, std::string_view name);
// "a, b or c" (in the messages' language), the names of distinct values in their order.
std::string ChoiceList(std::span<const Choice> choices);

enum class Format : int { kText = 0, kCsv = 1, kJson = 2 };

extern const std::span<const Choice> kFormats;  // text, csv, json
extern const std::span<const Choice> kLangs;  // zh, en
extern const std::span<const Choice> kAngleUnits;  // deg, rad (AngleUnit values)
extern const std::span<const Choice> kWaveUnits;  // nm, cm-1, ev (also eV) (WaveUnit values)
extern const std::span<const Choice> kSolveTargets;  // alpha, beta, wavelength (SolveFor values)

// --format and --lang, which every subcommand takes.
struct CommonArgs {
  std::string format = "text";
  std::string lang = "zh";
  Format Fmt() const { return static_cast<Format>(ChoiceValue(kFormats, format)); }
  Lang Language() const { return static_cast<Lang>(ChoiceValue(kLangs, lang)); }
};
void AddCommonOptions(CLI::App& app, CommonArgs& args);

// A number option's text, kept as typed (the core takes texts) and checked by NumberText or
// IntegerText; empty when the option was not given.
CLI::Option* AddNumberOption(CLI::App& app, const std::string& name, std::optional<std::string>& text,
                             const std::string& unit, const std::string& description);
CLI::Option* AddIntegerOption(CLI::App& app, const std::string& name, std::optional<std::string>& text,
                              const std::string& description, int min = INT_MIN);

}  // namespace sorvane::cli
