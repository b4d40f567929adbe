#include "cli/app.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/convert_cmd.h"
#include "cli/grating_cmd.h"
#include "cli/options.h"
#include "cli/page.h"
#include "cli/pixel_table_out.h"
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
    "      the Raman shift of 600 nm light from a 532 nm laser\n";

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

constexpr std::size_t kHelpColumn = 32;

std::string Footer(const char* details) { return std::string(details) + "\n" + kNumbersAndStatus; }

void Message(std::FILE* err, const std::string& text) { std::fprintf(err, "%s: %s\n", kProgram, text.c_str()); }

struct Commands {
  CLI::App* spectrometer = nullptr;
  CLI::App* pixels = nullptr;
  CLI::App* grating = nullptr;
  CLI::App* convert = nullptr;
  CommonArgs spectrometerCommon, pixelsCommon, gratingCommon, convertCommon;
  PageArgs spectrometerPage, pixelsPage;
  GratingArgs gratingArgs;
  ConvertArgs convertArgs;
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
      {c.spectrometer, kSpectrometerHelp}, {c.pixels, kPixelsHelp}, {c.grating, kGratingHelp}, {c.convert, kConvertHelp}};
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

// The words for a missing or unknown subcommand; CLI11 says only that one is required.
std::string SubcommandProblem(const CLI::App& app) {
  const std::vector<std::string> rest = app.remaining();
  if (!rest.empty()) {
    return "\"" + rest.front() + "\" is not " + (rest.front().starts_with('-') ? "an option here" : "a subcommand") +
           "; use spectrometer, pixels, grating or convert";
  }
  return "a subcommand is required: spectrometer, pixels, grating or convert";
}

// Bad usage: the message, a pointer to the help, status 2.
int UsageError(std::FILE* err, const std::string& text) {
  Message(err, text);
  std::fprintf(err, "Run '%s --help' for more information.\n", kProgram);
  return kExitUsage;
}

// Writes what is left of the output; the status, or 3 when the output could not be written
// (said on stderr, except for a reader that closed its end: it chose to stop).
int Finish(Output& out, std::FILE* err, int status) {
  if (out.Finish()) return status;
  if (out.failure() != Output::Failure::kBrokenPipe) Message(err, "cannot write the output: " + out.error());
  return kExitOutputFailed;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, Output& out, std::FILE* err) {
  CLI::App app(kDescription, kProgram);
  Commands c;
  Build(app, c);
  try {
    app.parse(argc, argv);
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
  } catch (const CLI::RequiredError& e) {
    return UsageError(err, app.get_subcommands().empty() ? SubcommandProblem(app) : std::string(e.what()));
  } catch (const CLI::ParseError& e) {
    return UsageError(err, e.what());
  }

  int status = kExitOk;
  if (c.spectrometer->parsed()) {
    WriteSpectrometer(MakePageSetup(c.spectrometerPage), c.spectrometerCommon.Fmt(),
                      c.spectrometerCommon.Language(), out.buffer());
  } else if (c.pixels->parsed()) {
    WritePixelTable(MakePageSetup(c.pixelsPage), c.pixelsCommon.Fmt(), c.pixelsCommon.Language(), out);
  } else if (c.grating->parsed()) {
    if (const std::string problem = GratingUsageProblem(c.gratingArgs); !problem.empty()) {
      return UsageError(err, problem);
    }
    if (!WriteGrating(c.gratingArgs, c.gratingCommon.Fmt(), c.gratingCommon.Language(), out.buffer())) {
      Message(err, std::string(LabelText(Label::kGratingRangeMessage, c.gratingCommon.Language())));
      status = kExitRefused;
    }
  } else if (c.convert->parsed()) {
    if (!WriteConversion(c.convertArgs, c.convertCommon.Fmt(), c.convertCommon.Language(), out.buffer())) {
      Message(err, std::string(LabelText(Label::kLaserMessage, c.convertCommon.Language())));
      status = kExitRefused;
    }
  }
  return Finish(out, err, status);
}

}  // namespace sorvane::cli
