#pragma once

// The options of the spectrometer page (`spectrometer` and `pixels` take the same ones) and the
// calculation they stand for: the page's Calculate after picking that model and CCD and typing
// the given values into their boxes.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "calc/spectrometer.h"

namespace sorvane::cli {

struct PageArgs {
  std::string model = "Vorsa-200";  // the page's start-up selection
  std::string ccd = "Tavric 2000";
  std::optional<std::string> density;
  std::optional<std::string> alpha;
  std::optional<std::string> beta;
  std::string angleUnit = "deg";
  std::optional<std::string> order;
  std::optional<std::string> center;
  std::optional<std::string> focal;
  std::optional<std::string> pixelSize;
  std::optional<std::string> pixels;
  std::optional<std::string> slit;
  std::optional<std::string> laser;
};

void AddPageOptions(CLI::App& app, PageArgs& args);

struct PageSetup {
  SpectrometerInput input;
  SpectrometerResult result;
  std::optional<double> laser;  // nm
};

// For arguments the parse accepted (every name and number already checked).
PageSetup MakePageSetup(const PageArgs& args);

}  // namespace sorvane::cli
