#pragma once

// `sorvane-calc convert VALUE --from U --to U [--laser NM]`: the conversion page. With --laser
// the cm-1 side is a Raman shift from that line (the page's relative mode), without it an
// absolute wavenumber. eV to cm-1 goes through the wavelength rounded to whole nm, which is
// printed with the result.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/labels.h"
#include "cli/options.h"

namespace sorvane::cli {

struct ConvertArgs {
  std::string value;
  std::string from;
  std::string to;
  std::optional<std::string> laser;
};

void AddConvertOptions(CLI::App& app, ConvertArgs& args);

// Writes the converted value; false (with nothing written) when the laser test refuses it.
bool WriteConversion(const ConvertArgs& args, Format format, Lang lang, std::string& out);

}  // namespace sorvane::cli
