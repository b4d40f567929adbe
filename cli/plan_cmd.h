#pragma once

// `sorvane-calc plan`: the settings that cover a wanted range (calc/plan.h), for the instrument
// the spectrometer options describe.
//
// The instrument options are those of `spectrometer` without --center (the plan chooses it);
// --from and --to are required, in --unit nm or cm-1 (Raman shifts from --laser, which cm-1
// needs). A refusal of the plan is the core's message with exit status 1.
//
// text: the range, then each window's setting (the centre wavelength, or the custom model's two
//       angles, in the form the page's boxes show) and its figures, with labels in the chosen
//       language.
// csv:  the fixed header below and one row per window; the shift columns only with --laser; an
//       empty cell where a window has no neighbour.
// json: {"target": {...}, "one_window": bool, "windows": [{...}]}, keys as in calc/plan.h; null
//       where a figure does not apply.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/labels.h"
#include "cli/options.h"
#include "cli/page.h"

namespace sorvane::cli {

struct PlanArgs {
  PageArgs page;  // --center is not an option of plan and stays empty
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::string unit = "nm";
  std::optional<std::string> overlap;
  std::optional<std::string> edge;
};

void AddPlanOptions(CLI::App& app, PlanArgs& args);

// What the parse cannot see (cm-1 without --laser); empty when the arguments make a plan.
std::string PlanUsageProblem(const PlanArgs& args);

// Writes the plan and returns an empty text, or writes nothing and returns the refusal's message.
std::string WritePlan(const PlanArgs& args, Format format, Lang lang, std::string& out);

}  // namespace sorvane::cli
