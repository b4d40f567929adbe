/*
 * Registers the options of a conversion between wavelength, wavenumber and photon energy, and
 * writes its result as text, CSV or JSON. The core does the arithmetic on the number text as
 * typed; the code here maps unit words to codes, decides what cm-1 means and formats what comes
 * back. The conversion runs before any output is appended, so a refusal leaves out as it was.
 */
#include "cli/convert_cmd.h"

#include "calc/numtext.h"
#include "calc/waveconv.h"
#include "cli/jsonwriter.h"

namespace sorvane::cli {
namespace {

std::string_view UnitText(int unit) { return unit == kNm ? "nm" : unit == kWavenumber ? "cm-1" : "eV"; }
// Spelled as --from and --to list it, for CSV and JSON; the text format shows eV instead.
std::string_view UnitName(int unit) { return unit == kNm ? "nm" : unit == kWavenumber ? "cm-1" : "ev"; }

}  // namespace

void AddConvertOptions(CLI::App& app, ConvertArgs& a) {
  app.add_option("VALUE", a.value, "The value to convert, in --from units")->type_name("NUMBER")->required()->check(NumberText());
  app.add_option("--from", a.from, "Unit of VALUE")
      ->type_name("nm|cm-1|ev")
      ->required()
      ->transform(OneOf(kWaveUnits, {"单位", "a unit"}));
  app.add_option("--to", a.to, "Unit of the result")
      ->type_name("nm|cm-1|ev")
      ->required()
      ->transform(OneOf(kWaveUnits, {"单位", "a unit"}));
  AddNumberOption(app, "--laser", a.laser, "NM",
                  "Laser line: cm-1 is then a Raman shift from it; without it, an absolute wavenumber");
}

bool WriteConversion(const ConvertArgs& a, Format format, Lang lang, std::string& out) {
  const int from = ChoiceValue(kWaveUnits, a.from);
  const int to = ChoiceValue(kWaveUnits, a.to);
  const int mode = a.laser ? kRelative : kAbsolute;
  // A copy, because ConvertWaveValue may overwrite the text it is given and the arguments are
  // const.
  std::string raw = a.value;
  const WaveConversion c = ConvertWaveValue(from, to, mode, raw, a.laser.value_or(std::string()));
  if (c.rejected) return false;
  // On the eV to cm-1 path the core replaced the raw text by the rounded wavelength it then read.
  std::optional<double> rounded;
  // On other paths rounded stays empty: text output drops the line, CSV leaves the last field
  // blank and JSON writes null.
  if (from == kEv && to == kWavenumber) rounded = TextToDouble(raw);

  switch (format) {
    case Format::kText:
      out += LabelText(Label::kResult, lang);
      out += ": ";
      out += c.text;
      out += ' ';
      out += UnitText(to);
      out += '\n';
      if (rounded) {
        out += LabelText(Label::kRoundedWavelength, lang);
        out += ": ";
        out += FormatFixed0(*rounded);
        out += " nm\n";
      }
      break;
    case Format::kCsv:
      out += "value,text,from,to,laser,rounded_wavelength\n";
      AppendShortest(out, c.value);
      out += ',';
      out += c.text;
      out += ',';
      out += UnitName(from);
      out += ',';
      out += UnitName(to);
      out += ',';
      // Without --laser the field is blank but its comma stays, so the row keeps the six columns
      // of the header.
      if (a.laser) AppendShortest(out, WholeTextToDouble(*a.laser).value_or(0));
      out += ',';
      if (rounded) AppendShortest(out, *rounded);
      out += '\n';
      break;
    case Format::kJson: {
      JsonWriter json(out);
      json.BeginObject();
      json.Number("value", c.value);
      json.String("text", c.text);
      json.String("from", UnitName(from));
      json.String("to", UnitName(to));
      json.Number("laser", a.laser ? WholeTextToDouble(*a.laser) : std::nullopt);
      json.Number("rounded_wavelength", rounded);
      json.EndObject();
      break;
    }
  }
  return true;
}

}  // namespace sorvane::cli
