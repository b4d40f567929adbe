#include "cli/app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/numtext.h"

#include "cli/calibrate_cmd.h"
#include "cli/convert_cmd.h"
#include "cli/grating_cmd.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/page.h"
#include "cli/pixel_table_out.h"
#include "cli/plan_cmd.h"
#include "cli/spectrometer_out.h"
#include "res/version.h"

namespace sorvane::cli {
namespace {

constexpr const char* kProgram = "sorvane-calc";

constexpr const char* kDescription =
    "sorvane-calc: the figures of the Sorvane spectrometer calculator for scripts and spreadsheets,\n"
    "the same numbers as the window, bit for bit.\n";

// Said under every help text.
constexpr const char* kNumbersAndStatus =
    "Numbers are decimal with a point (12.5, -3, .5, 1e-3), blanks around them aside; integer options\n"
    "take integers only. Anything else is refused, naming the option.\n"
    "\n"
    "Exit status: 0 done; 1 refused by a rule of the calculation (the window's range or laser test);\n"
    "2 bad usage; 3 the output could not be written.\n";

constexpr const char* kExamples =
    "Examples:\n"
    "  sorvane-calc spectrometer --model Vorsa-300 --center 560 --laser 532\n"
    "      the Raman shifts a Vorsa-300 centred at 560 nm covers from a 532 nm laser\n"
    "  sorvane-calc pixels --model Vorsa-300 --center 560 --laser 532 --format csv > pixels.csv\n"
    "      its pixel table into a CSV file\n"
    "  sorvane-calc grating --solve beta --alpha 3.1 --wavelength 500 --density 1200\n"
    "      the diffraction angle for 500 nm at an incidence of 3.1 degrees on 1200 lines/mm\n"
    "  sorvane-calc convert 600 --from nm --to cm-1 --laser 532\n"
    "      the Raman shift of 600 nm light from a 532 nm laser\n"
    "  sorvane-calc plan --model Vorsa-750 --from 200 --to 3500 --unit cm-1 --laser 532\n"
    "      the centre wavelengths of the fewest windows that cover 200 to 3500 cm-1 of the Raman spectrum\n";

constexpr const char* kSpectrometerHelp =
    "Presets load as the page loads them (the angles derived from the model and shown to 15 digits);\n"
    "each option then replaces one box. The custom model takes --alpha/--beta (its stored angles are\n"
    "degrees); the others derive their angles from --density, --order and --center.\n"
    "text: the window's five-line report, a blank line, the coverage summary. json: one object with\n"
    "report, alpha, beta (radians), alpha_deg, beta_deg, the six results and coverage {...}; a figure\n"
    "that does not apply is null, a non-finite one null with its key in that object's non_finite list.\n"
    "csv: a header and one row, a column per JSON figure named by its path (coverage.higher_order.from);\n"
    "an empty field does not apply.\n";

constexpr const char* kPixelsHelp =
    "One row per pixel offset j = 1 - h ... h from the detector centre, h = n / 2: an even pixel count\n"
    "n gives n rows, an odd one n - 1 (the report's own first and last pixel), fewer than 2 none.\n"
    "CSV columns (header always; shift_cm1 only with --laser):\n"
    "  pixel           row number, from 1\n"
    "  offset          j, pixels from the detector centre (0 is the centre pixel)\n"
    "  x_mm            distance of the pixel from the detector centre, mm\n"
    "  wavelength_nm   wavelength on that pixel, nm (first and last rows: the report's start and end)\n"
    "  wavenumber_cm1  absolute wavenumber 1e7 / wavelength, cm-1\n"
    "  shift_cm1       Raman shift from the laser line, cm-1, positive on the Stokes side\n"
    "  bandwidth_nm    the wavelength span of that one pixel, nm\n"
    "  bandwidth_cm1   the same span in wavenumber, cm-1\n"
    "Numbers in CSV and JSON are shortest round-trip; non-finite ones are inf, -inf, nan in CSV and\n"
    "null in JSON. The table streams: any pixel count runs in constant memory.\n";

constexpr const char* kGratingHelp =
    "Solves m * 1e-6 * N * lambda = sin(alpha) + sin(beta) for the --solve quantity from the other\n"
    "two, which are required, as is --density; --order is 1 unless given. Before solving alpha (beta)\n"
    "the given beta (alpha) must lie in [0, 90] degrees ([0, pi/2] radians) and the wavelength must\n"
    "not be negative, else the window's message is printed and the exit status is 1.\n";

constexpr const char* kConvertHelp =
    "Converts VALUE between nm, cm-1 and eV. With --laser, cm-1 is a Raman shift from that line and\n"
    "nm -> cm-1 needs VALUE above the laser wavelength (else the window's message, exit status 1);\n"
    "without it, cm-1 is an absolute wavenumber. eV -> cm-1 goes through the wavelength rounded to\n"
    "whole nm, as the window does, and prints that wavelength.\n";

constexpr const char* kPlanHelp =
    "The fewest settings of the spectrometer page that cover --from to --to: one window when the range\n"
    "fits, centred so both ends are equally many pixels from the detector's ends; else the first window\n"
    "starts at the low end and each next one shares at least --overlap pixels of wavelengths with the\n"
    "one before, on both detectors. The setting is the centre wavelength, or the custom model's two\n"
    "angles moved together. --edge raises the low end to a long-pass filter's edge. Every window's\n"
    "figures are those `spectrometer` and `pixels` give for its setting, bit for bit.\n"
    "CSV columns (header always; the shift columns only with --laser; empty where no neighbour):\n"
    "  window                   window number, from 1, in order of wavelength\n"
    "  center_wavelength_nm     the setting's centre wavelength (custom model: the centre pixel's), nm\n"
    "  alpha_deg, beta_deg      incidence and diffraction angle, degrees\n"
    "  start_wavelength_nm      first pixel's wavelength, nm; end_wavelength_nm the last one's\n"
    "  start_shift_cm1          their Raman shifts, cm-1; end_shift_cm1\n"
    "  overlap_pixels_previous  pixels of this detector that the previous window sees too\n"
    "  overlap_pixels_next      pixels of this detector that the next window sees too\n"
    "  overlap_nm               wavelengths shared with the previous window, nm\n"
    "JSON: {\"target\": {from_nm, to_nm, from_shift, to_shift, laser, edge_nm}, \"one_window\",\n"
    "\"windows\": [{the columns' figures without units in their keys, margin_low_pixels and\n"
    "margin_high_pixels on the windows holding the range's ends}]}; null where a figure does not apply.\n"
    "A range the instrument cannot plan (empty, out of reach, an overlap of the whole detector...) is\n"
    "refused with a message naming the value and exit status 1.\n";

constexpr std::size_t kHelpColumn = 32;

std::string Footer(const char* details) { return std::string(details) + "\n" + kNumbersAndStatus; }

void Message(std::FILE* err, const std::string& text) { std::fprintf(err, "%s: %s\n", kProgram, text.c_str()); }

struct Commands {
  CLI::App* spectrometer = nullptr;
  CLI::App* pixels = nullptr;
  CLI::App* grating = nullptr;
  CLI::App* convert = nullptr;
  CLI::App* plan = nullptr;
  CLI::App* calibrate = nullptr;
  CommonArgs spectrometerCommon, pixelsCommon, gratingCommon, convertCommon, planCommon, calibrateCommon;
  CalibrateArgs calibrateArgs;
  PageArgs spectrometerPage, pixelsPage;
  GratingArgs gratingArgs;
  ConvertArgs convertArgs;
  PlanArgs planArgs;
};

void Build(CLI::App& app, Commands& c) {
  app.get_formatter()->column_width(kHelpColumn);
  app.set_version_flag("--version", std::string(res::VersionValue("ProductVersion")), "Print the version and exit");
  app.set_help_all_flag("--help-all", "Print the help of every subcommand and exit");
  app.require_subcommand(1);

  c.spectrometer =
      app.add_subcommand("spectrometer", "The first page's report, then what the detector covers")->footer(Footer(kSpectrometerHelp));
  AddPageOptions(*c.spectrometer, c.spectrometerPage);
  AddCommonOptions(*c.spectrometer, c.spectrometerCommon);

  c.pixels = app.add_subcommand("pixels", "The table of every pixel: wavelength, wavenumber, Raman shift, bandwidth")
                 ->footer(Footer(kPixelsHelp));
  AddPageOptions(*c.pixels, c.pixelsPage);
  AddCommonOptions(*c.pixels, c.pixelsCommon);

  c.grating = app.add_subcommand("grating", "The second page's grating equation, solved for alpha, beta or wavelength")
                  ->footer(Footer(kGratingHelp));
  AddGratingOptions(*c.grating, c.gratingArgs);
  AddCommonOptions(*c.grating, c.gratingCommon);

  c.convert = app.add_subcommand("convert", "The second page's conversion between nm, cm-1 and eV")
                  ->footer(Footer(kConvertHelp));
  AddConvertOptions(*c.convert, c.convertArgs);
  AddCommonOptions(*c.convert, c.convertCommon);

  c.plan = app.add_subcommand("plan", "The settings that cover a wanted range: one window, or the fewest to stitch")
               ->footer(Footer(kPlanHelp));
  AddPlanOptions(*c.plan, c.planArgs);
  AddCommonOptions(*c.plan, c.planCommon);

  c.calibrate = app.add_subcommand("calibrate", "Which wavelength each pixel sees, fitted to lamp lines")
                    ->footer(Footer(kCalibrateHelp));
  AddCalibrateOptions(*c.calibrate, c.calibrateArgs);
  AddCommonOptions(*c.calibrate, c.calibrateCommon);

  app.footer(std::string(kNumbersAndStatus) + "\n" + kExamples);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The top level's help, then each subcommand's under a heading line of its own ("Subcommand
// pixels:"), which is also how the manual page gets a section per subcommand.
std::string HelpAll(const CLI::App& app, const Commands& c) {
  std::string text = app.help();
  CLI::Formatter f;
  f.column_width(kHelpColumn);
  const std::pair<const CLI::App*, const char*> subs[] = {
      {c.spectrometer, kSpectrometerHelp}, {c.pixels, kPixelsHelp}, {c.grating, kGratingHelp}, {c.convert, kConvertHelp},
      {c.plan, kPlanHelp},
      {c.calibrate, kCalibrateHelp}};
  for (const auto& [sub, details] : subs) {
    const std::string name = sub->get_name();
    text += "\nSubcommand " + name + ":\n";
    text += "  " + sub->get_description() + ".\n\n";
    // Without "Usage: ", which help2man would take for the synopsis.
    text += "  " + Replaced(f.make_usage(sub, "sorvane-calc " + name), "Usage: ", "");
    std::string groups = f.make_positionals(sub) + f.make_groups(sub, CLI::AppFormatMode::Normal);
    groups = Replaced(groups, "\nPositionals:\n", "\nArguments of " + name + ":\n");
    groups = Replaced(groups, "\nOptions:\n", "\nOptions of " + name + ":\n");
    text += groups;
    text += '\n';
    text += details;
  }
  return text;
}

// Past the parse's own handling: every option that takes a value, of every subcommand (the ones
// added later too), is taken however often it is given and a repeat refused after the parse, and
// an argument no one expects is kept, both to be worded here instead of in CLI11's phrases.
void Configure(CLI::App& app) {
  app.allow_extras();
  for (CLI::App* sub : app.get_subcommands(std::function<bool(CLI::App*)>())) {
    sub->allow_extras();
    for (CLI::Option* opt : sub->get_options()) {
      // An option meant to be repeated (calibrate's --pair) says so with TakeAll and keeps it.
      if (opt->get_type_size_max() > 0 && opt->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll) {
        opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
      }
    }
  }
}

CLI::App* SubcommandNamed(CLI::App& app, std::string_view name) {
  const auto named = app.get_subcommands([name](CLI::App* sub) { return sub->get_name() == name; });
  return named.empty() ? nullptr : named.front();
}

std::vector<std::string_view> SubcommandNames(CLI::App& app) {
  std::vector<std::string_view> names;
  for (CLI::App* sub : app.get_subcommands(std::function<bool(CLI::App*)>())) names.push_back(sub->get_name());
  return names;
}

std::vector<const CLI::Option*> Positionals(const CLI::App& sub) {
  return sub.get_options([](const CLI::Option* opt) { return opt->get_positional(); });
}

bool IsNumber(std::string_view word) { return WholeTextToDouble(word).has_value(); }

bool LooksNegative(std::string_view word) {
  return word.size() > 1 && word[0] == '-' && (word[1] == '.' || (word[1] >= '0' && word[1] <= '9'));
}

// An option's name as written in word: "--format=json" names --format.
std::string OptionName(std::string_view word) {
  return std::string(word.starts_with("--") ? word.substr(0, word.find('=')) : word);
}

// CLI11 takes a word that starts with "-" and a character other than a digit for a short option,
// so "-.5" or "-.5e1" would never reach an argument such as convert's VALUE. A word written as a
// negative number ("-" and a digit or a point) that stands where no option's value goes is moved
// behind "--", after which CLI11 takes every word for an argument, in its order: the text is kept
// as typed, and the argument's own check judges it ("-.5nm" is not a number).
std::vector<std::string> NumbersAsArguments(CLI::App& app, const std::vector<std::string>& args) {
  std::size_t at = 0;
  while (at < args.size() && !SubcommandNamed(app, args[at])) ++at;  // the top level has flags only
  if (at == args.size()) return args;
  const CLI::App& sub = *SubcommandNamed(app, args[at]);
  if (Positionals(sub).empty()) return args;
  std::vector<std::string> kept(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(at) + 1);
  std::vector<std::string> moved;
  std::size_t i = at + 1;
  for (; i < args.size() && args[i] != "--"; ++i) {
    const std::string& word = args[i];
    const CLI::Option* opt = word.starts_with('-') ? sub.get_option_no_throw(OptionName(word)) : nullptr;
    if (opt && opt->get_type_size_max() > 0 && word.find('=') == std::string::npos) {
      kept.push_back(word);  // its value is the next word, whatever that looks like
      if (i + 1 < args.size()) kept.push_back(args[++i]);
    } else if (!opt && LooksNegative(word)) {
      moved.push_back(word);
    } else {
      kept.push_back(word);
    }
  }
  if (moved.empty()) return args;
  kept.emplace_back("--");
  kept.insert(kept.end(), moved.begin(), moved.end());
  if (i < args.size()) kept.insert(kept.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  return kept;
}

// "spectrometer" or "spectrometer|pixels|convert": the subcommands an option given before any
// belongs to, the one given first when it is one of them.
std::string SubcommandsWith(CLI::App& app, const CLI::App* given, const std::string& option) {
  if (given && given->get_option_no_throw(option)) return given->get_name();
  std::string list;
  for (CLI::App* sub : app.get_subcommands(std::function<bool(CLI::App*)>())) {
    if (!sub->get_option_no_throw(option)) continue;
    if (!list.empty()) list += '|';
    list += sub->get_name();
  }
  return list;
}

// The arguments the parse found no place for in app (the top level or a subcommand), in order.
std::vector<std::string> Unexpected(const CLI::App& app) {
  std::vector<std::string> words = app.remaining(false);
  std::erase(words, "--");  // CLI11 keeps the mark that ends the options among them
  return words;
}

// What is wrong with the first argument nobody expected (before the subcommand, or in it), and
// how many more there are; empty when every argument found its place.
std::string ExtrasProblem(CLI::App& app, CLI::App* sub) {
  const std::vector<std::string> before = Unexpected(app);
  const std::vector<std::string> inside = sub ? Unexpected(*sub) : std::vector<std::string>();
  if (before.empty() && inside.empty()) return {};
  std::size_t more = before.size() + inside.size() - 1;
  std::string text;
  if (!before.empty()) {
    const std::string& word = before.front();
    const std::string name = OptionName(word);
    const std::string list = ListOf(SubcommandNames(app));
    if (!word.starts_with('-') || IsNumber(word)) {
      text = Said(Msg::kNotASubcommand, {{"{text}", Echo(word)}, {"{list}", list}});
    } else if (const std::string owners = SubcommandsWith(app, sub, name); !owners.empty()) {
      text = Said(Msg::kGoesAfterSubcommand, {{"{option}", name}, {"{sub}", owners}});
      if (more > 0 && name == word && before.size() > 1) --more;  // the option's value came with it
    } else {
      text = Said(Msg::kNotAnOptionHere, {{"{text}", Echo(word)}, {"{list}", list}});
    }
  } else {
    const std::string& word = inside.front();
    const std::string& name = sub->get_name();
    std::vector<std::string> names;
    for (const CLI::Option* opt : Positionals(*sub)) names.push_back(opt->get_name());
    const std::vector<std::string_view> args(names.begin(), names.end());
    if (word.starts_with('-') && !IsNumber(word)) {
      text = Said(Msg::kNotAnOptionOf, {{"{text}", Echo(word)}, {"{sub}", name}});
    } else if (SubcommandNamed(app, word)) {
      text = Said(Msg::kOneSubcommand, {{"{text}", Echo(word)}, {"{sub}", name}});
    } else if (args.empty()) {
      text = Said(Msg::kTakesOptionsOnly, {{"{text}", Echo(word)}, {"{sub}", name}});
    } else {
      text = Said(Msg::kTakesOnly, {{"{text}", Echo(word)}, {"{sub}", name}, {"{list}", ListOf(args)}});
    }
  }
  if (more > 0) text += Said(Msg::kMoreExtras, {{"{n}", std::to_string(more)}});
  return text;
}

// An option of the subcommand given more than once; empty when none is.
std::string RepeatProblem(const CLI::App& sub) {
  for (const CLI::Option* opt : sub.get_options()) {
    if (opt->get_type_size_max() > 0 && opt->count() > 1 &&
        opt->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll) {
      return Said(Msg::kGivenTwice, {{"{option}", opt->get_name()}, {"{n}", std::to_string(opt->count())}});
    }
  }
  return {};
}

// The first required option or argument of the subcommand that is missing; empty when none is.
std::string RequiredProblem(CLI::App& app, const CLI::App* sub) {
  if (!sub) return Said(Msg::kNoSubcommand, {{"{list}", ListOf(SubcommandNames(app))}});
  for (const CLI::Option* opt : sub->get_options()) {
    if (!opt->get_required() || opt->count() > 0) continue;
    const std::string name = opt->get_name();
    const std::string usage = opt->get_positional() ? "sorvane-calc " + sub->get_name() + " " + name + " …"
                                                    : name + " " + opt->get_type_name();
    return Said(Msg::kRequired, {{"{option}", name}, {"{usage}", usage}});
  }
  return {};
}

// The option at the end of the command line whose value is missing ("--focal" last, or
// "--format="); empty when the last word is not one.
std::string MissingValueProblem(const CLI::App* sub, const std::vector<std::string>& args) {
  if (!sub || args.empty()) return {};
  const std::string& last = args.back();
  const CLI::Option* opt = sub->get_option_no_throw(OptionName(last));
  if (!opt || opt->get_type_size_max() == 0) return {};
  if (last.find('=') != std::string::npos && !last.ends_with('=')) return {};
  return Said(Msg::kNeedsValue, {{"{option}", opt->get_name()}, {"{type}", opt->get_type_name()}});
}

// CLI11's own words, for a refusal none of the above explains: cut, as they may echo an argument.
std::string Cut(std::string text) {
  constexpr std::size_t kMax = 200;
  if (text.size() <= kMax) return text;
  std::size_t end = kMax;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "…";
}

// Bad usage: the message, a pointer to the help (the subcommand's, once one is given), status 2.
int UsageError(std::FILE* err, const std::string& text, const CLI::App* sub = nullptr) {
  Message(err, text);
  const std::string command = sub ? std::string(kProgram) + " " + sub->get_name() : std::string(kProgram);
  std::fprintf(err, "%s\n", Said(Msg::kSeeHelp, {{"{command}", command}}).c_str());
  return kExitUsage;
}

// Writes what is left of the output; the status, or 3 when the output could not be written
// (said on stderr, except for a reader that closed its end: it chose to stop).
int Finish(Output& out, std::FILE* err, int status) {
  if (out.Finish()) return status;
  if (out.failure() != Output::Failure::kBrokenPipe) Message(err, Said(Msg::kCannotWrite, {{"{reason}", out.error()}}));
  return kExitOutputFailed;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, Output& out, std::FILE* err) {
  const std::vector<std::string> given(argv + std::min(argc, 1), argv + argc);
  SetMessageLanguage(UsageLanguage(given));
  CLI::App app(kDescription, kProgram);
  Commands c;
  Build(app, c);
  Configure(app);
  const auto parsedSub = [&app]() -> CLI::App* {
    const std::vector<CLI::App*> subs = app.get_subcommands();
    return subs.empty() ? nullptr : subs.front();
  };
  try {
    std::vector<std::string> args = NumbersAsArguments(app, given);
    std::reverse(args.begin(), args.end());  // CLI11 takes the words from the back
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    out.buffer() += app.help();
    return Finish(out, err, kExitOk);
  } catch (const CLI::CallForAllHelp&) {
    out.buffer() += HelpAll(app, c);
    return Finish(out, err, kExitOk);
  } catch (const CLI::CallForVersion& e) {
    out.buffer() += e.what();
    out.buffer() += '\n';
    return Finish(out, err, kExitOk);
  } catch (const CLI::ParseError& e) {
    CLI::App* sub = parsedSub();
    // A check of a value words its own message (the argument echoed cut). Else an argument in the
    // wrong place explains most of what goes wrong, so it is said first; CLI11's own words are
    // the last resort, cut.
    if (dynamic_cast<const CLI::ValidationError*>(&e)) return UsageError(err, e.what(), sub);
    std::string problem = ExtrasProblem(app, sub);
    if (problem.empty() && dynamic_cast<const CLI::RequiredError*>(&e)) problem = RequiredProblem(app, sub);
    if (problem.empty() && dynamic_cast<const CLI::ArgumentMismatch*>(&e)) problem = MissingValueProblem(sub, given);
    return UsageError(err, problem.empty() ? Cut(e.what()) : problem, sub);
  }
  if (CLI::App* sub = parsedSub()) {
    std::string problem = ExtrasProblem(app, sub);
    if (problem.empty()) problem = RepeatProblem(*sub);
    if (!problem.empty()) return UsageError(err, problem, sub);
  }

  int status = kExitOk;
  if (c.spectrometer->parsed()) {
    WriteSpectrometer(MakePageSetup(c.spectrometerPage), c.spectrometerCommon.Fmt(),
                      c.spectrometerCommon.Language(), out.buffer());
  } else if (c.pixels->parsed()) {
    WritePixelTable(MakePageSetup(c.pixelsPage), c.pixelsCommon.Fmt(), c.pixelsCommon.Language(), out);
  } else if (c.grating->parsed()) {
    if (const std::string problem = GratingUsageProblem(c.gratingArgs); !problem.empty()) {
      return UsageError(err, problem, c.grating);
    }
    if (!WriteGrating(c.gratingArgs, c.gratingCommon.Fmt(), c.gratingCommon.Language(), out.buffer())) {
      Message(err, std::string(LabelText(Label::kGratingRangeMessage, c.gratingCommon.Language())));
      status = kExitRefused;
    }
  } else if (c.calibrate->parsed()) {
    status = RunCalibrate(c.calibrateArgs, c.calibrateCommon.Fmt(), out, err);
    if (status == kExitUsage) return status;
  } else if (c.convert->parsed()) {
    if (!WriteConversion(c.convertArgs, c.convertCommon.Fmt(), c.convertCommon.Language(), out.buffer())) {
      Message(err, std::string(LabelText(Label::kLaserMessage, c.convertCommon.Language())));
      status = kExitRefused;
    }
  } else if (c.plan->parsed()) {
    if (const std::string problem = PlanUsageProblem(c.planArgs); !problem.empty()) {
      return UsageError(err, problem, c.plan);
    }
    if (const std::string refusal = WritePlan(c.planArgs, c.planCommon.Fmt(), c.planCommon.Language(), out.buffer());
        !refusal.empty()) {
      Message(err, refusal);
      status = kExitRefused;
    }
  }
  return Finish(out, err, status);
}

}  // namespace sorvane::cli
