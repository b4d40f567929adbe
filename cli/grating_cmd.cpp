/*
 * Solves the grating equation for an incidence angle, a diffraction angle or a wavelength and
 * writes the answer as text, CSV or JSON. AddGratingOptions binds the options to GratingArgs,
 * GratingUsageProblem checks which of them were given together, and WriteGrating calls the core
 * and formats its solution. The usage check should run first, since WriteGrating turns a missing
 * option into empty text without reporting it. One table ties each solve target to its option, its
 * field and its result label.
 */
#include "cli/grating_cmd.h"

#include <array>

#include "calc/angle.h"
#include "calc/grating.h"
#include "calc/numtext.h"
#include "cli/jsonwriter.h"
#include "cli/messages.h"

namespace sorvane::cli {
namespace {

// text is a pointer to member, so one loop can test the matching field of whichever GratingArgs it
// is handed.
struct Quantity {
  int target;  // SolveFor
  std::string_view option;
  std::optional<std::string> GratingArgs::*text;
  Label label;
};

// QuantityOf indexes this table by the target's numeric value, so a row's position must equal its
// SolveFor value.
constexpr std::array<Quantity, 3> kQuantities{{
    {kSolveAlpha, "--alpha", &GratingArgs::alpha, Label::kSolvedAlpha},
    {kSolveBeta, "--beta", &GratingArgs::beta, Label::kSolvedBeta},
    {kSolveWavelength, "--wavelength", &GratingArgs::wavelength, Label::kSolvedWavelength},
}};

const Quantity& QuantityOf(int target) { return kQuantities[static_cast<std::size_t>(target)]; }

std::string Text(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace

void AddGratingOptions(CLI::App& app, GratingArgs& a) {
  app.add_option("--solve", a.solve, "The quantity to solve for")
      ->type_name("alpha|beta|wavelength")
      ->required()
      ->transform(OneOf(kSolveTargets, {"求解目标", "a quantity to solve for"}));
  AddNumberOption(app, "--alpha", a.alpha, "ANGLE", "Incidence angle α, in --angle-unit");
  AddNumberOption(app, "--beta", a.beta, "ANGLE", "Diffraction angle β, in --angle-unit");
  AddNumberOption(app, "--wavelength", a.wavelength, "NM", "Centre wavelength λ");
  AddIntegerOption(app, "--order", a.order, "Diffraction order m [1]");
  AddNumberOption(app, "--density", a.density, "LINES/MM", "Groove density N (required)");
  app.add_option("--angle-unit", a.angleUnit, "Unit of the given angles and of an angle result")
      ->type_name("deg|rad")
      ->transform(OneOf(kAngleUnits, {"角度单位", "an angle unit"}))
      ->capture_default_str();
}

// Reports the first problem only, in table order, with density last. With --solve beta and just
// --beta given, the alpha row is met first, so the message says --alpha is needed; once --alpha is
// there, the beta row reports --beta as the quantity being computed.
std::string GratingUsageProblem(const GratingArgs& a) {
  const int target = ChoiceValue(kSolveTargets, a.solve);
  for (const Quantity& q : kQuantities) {
    const bool given = (a.*q.text).has_value();
    if (q.target == target && given) return Said(Msg::kSolveComputes, {{"{target}", a.solve}, {"{option}", q.option}});
    if (q.target != target && !given) return Said(Msg::kSolveNeeds, {{"{target}", a.solve}, {"{option}", q.option}});
  }
  if (!a.density) return Said(Msg::kSolveNeeds, {{"{target}", a.solve}, {"{option}", "--density"}});
  return {};
}

bool WriteGrating(const GratingArgs& a, Format format, Lang lang, std::string& out) {
  const int target = ChoiceValue(kSolveTargets, a.solve);
  const int unit = ChoiceValue(kAngleUnits, a.angleUnit);
  const std::string alpha = Text(a.alpha);
  const std::string beta = Text(a.beta);
  const std::string wavelength = Text(a.wavelength);
  const std::string order = a.order.value_or("1");
  // The range test comes before the solve and before any append, so a refusal leaves out
  // unchanged.
  if (!CheckGratingInput(target, unit, alpha, beta, wavelength)) return false;
  const std::optional<GratingSolution> solution =
      SolveGratingEquation(target, unit, alpha, beta, wavelength, order, Text(a.density));
  if (!solution) return false;  // not reached: the target is one of the three

  // Text output names the angle unit in the chosen language, while CSV and JSON carry the
  // --angle-unit word. A wavelength is in nm whatever --angle-unit says.
  const bool angle = target != kSolveWavelength;
  const std::string_view unitName = angle ? std::string_view(a.angleUnit) : std::string_view("nm");
  switch (format) {
    case Format::kText: {
      out += LabelText(QuantityOf(target).label, lang);
      out += ": ";
      out += solution->text;
      out += ' ';
      out += angle ? LabelText(unit == kDegrees ? Label::kDegrees : Label::kRadians, lang) : "nm";
      out += '\n';
      break;
    }
    case Format::kCsv:
      out += "solve,value,text,unit\n";
      out += a.solve;
      out += ',';
      AppendShortest(out, solution->value);
      out += ',';
      out += solution->text;
      out += ',';
      out += unitName;
      out += '\n';
      break;
    case Format::kJson: {
      JsonWriter json(out);
      json.BeginObject();
      json.String("solve", a.solve);
      json.Number("value", solution->value);
      json.String("text", solution->text);
      json.String("unit", unitName);
      json.EndObject();
      break;
    }
  }
  return true;
}

}  // namespace sorvane::cli
