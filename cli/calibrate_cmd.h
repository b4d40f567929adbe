#pragma once

// `sorvane-calc calibrate`: which wavelength each pixel sees, fitted to lamp lines.
//
// Lines come from --pair PIXEL:NM (repeated), or from --lamp NAME with the pixels of its peaks
// (--peaks P1,P2,… or --spectrum FILE, whose peaks are found first). --fit model (the
// instrument's physical parameters, --free) or poly (a Chebyshev polynomial, --degree).
// Output: the fitted parameters with their standard errors and correlations, each line with its
// residuals, the RMS and leave-one-out RMS; --table instead gives the calibrated pixel table in
// the columns of `sorvane-calc pixels`. Usage problems (exit 2) are found before anything is
// read or computed; a calibration the lines cannot make is refused with exit 1.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/output.h"
#include "cli/page.h"

namespace sorvane::cli {

struct CalibrateArgs {
  PageArgs page;
  std::optional<std::string> lamp;
  std::optional<std::string> spectrum;
  std::optional<std::string> peaks;
  std::vector<std::string> pairs;
  std::string fit = "model";
  std::optional<std::string> free;
  std::optional<std::string> degree;
  std::optional<std::string> threshold;
  std::optional<std::string> tolerance;
  bool vacuum = false;
  bool table = false;
};

void AddCalibrateOptions(CLI::App& app, CalibrateArgs& args);

// Runs the subcommand: the exit status (0, 1 or 2), with messages on err.
int RunCalibrate(const CalibrateArgs& args, Format format, Output& out, std::FILE* err);

extern const char* const kCalibrateHelp;

}  // namespace sorvane::cli
