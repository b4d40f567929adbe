#pragma once

// `sorvane-calc grating`: the grating page's solver, with its range test.
//
// The quantity solved is not given; the other two are required, and so is --density; --order
// starts at 1 as the page's order box does. The texts go to the core as typed (after the check
// that each is one number), so the core reads them as the page reads its boxes.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/labels.h"
#include "cli/options.h"

namespace sorvane::cli {

struct GratingArgs {
  std::string solve;
  std::optional<std::string> alpha;
  std::optional<std::string> beta;
  std::optional<std::string> wavelength;
  std::optional<std::string> order;
  std::optional<std::string> density;
  std::string angleUnit = "deg";
};

void AddGratingOptions(CLI::App& app, GratingArgs& args);

// What the parse cannot see: the solved quantity given, or a quantity the solve needs missing.
// Empty when the arguments make a solve.
std::string GratingUsageProblem(const GratingArgs& args);

// Writes the solution; false (with nothing written) when the range test refuses the input.
bool WriteGrating(const GratingArgs& args, Format format, Lang lang, std::string& out);

}  // namespace sorvane::cli
