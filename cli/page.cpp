/*
 * Turns the options of the spectrometer page into a finished calculation. AddPageOptions binds
 * each option to a field of PageArgs, and the parse fills these with checked text. MakePageSetup
 * then reads the texts as numbers, lays them over the chosen model and CCD through PageInput and
 * runs CalculateSpectrometer. A number option that was not given stays an empty optional all the
 * way, which is how it differs from one given as 0.
 */
#include "cli/page.h"

#include "calc/angle.h"
#include "calc/numtext.h"
#include "calc/setup.h"
#include "cli/options.h"

namespace sorvane::cli {
namespace {

std::optional<double> NumberOf(const std::optional<std::string>& text) {
  // The check in AddNumberOption uses the same WholeTextToDouble, so after a parse an empty result
  // means the option was not given.
  return text ? WholeTextToDouble(*text) : std::nullopt;
}
std::optional<int> IntegerOf(const std::optional<std::string>& text) {
  return text ? WholeTextToInt(*text) : std::nullopt;
}

}  // namespace

// The options keep references to the fields of a, so it must outlive the parse.
void AddPageOptions(CLI::App& app, PageArgs& a) {
  app.add_option("--model", a.model, "Spectrometer model: Vorsa-200, Vorsa-300, Vorsa-500, Vorsa-750, or 自定义 / custom")
      ->type_name("NAME")
      ->check(ModelName())
      ->capture_default_str();
  app.add_option("--ccd", a.ccd, "CCD: \"Tavric 2000\" or \"Mernel 1024\"")
      ->type_name("NAME")
      ->check(CcdName())
      ->capture_default_str();
  AddNumberOption(app, "--density", a.density, "LINES/MM", "Groove density N, replaces the model's");
  AddNumberOption(app, "--alpha", a.alpha, "ANGLE", "Incidence angle, in --angle-unit (used by the custom model only)");
  AddNumberOption(app, "--beta", a.beta, "ANGLE", "Diffraction angle, in --angle-unit (used by the custom model only)");
  app.add_option("--angle-unit", a.angleUnit, "Unit of --alpha and --beta")
      ->type_name("deg|rad")
      ->transform(OneOf(kAngleUnits, {"角度单位", "an angle unit"}))
      ->capture_default_str();
  AddIntegerOption(app, "--order", a.order, "Diffraction order m");
  AddNumberOption(app, "--center", a.center, "NM", "Centre wavelength (not used by the custom model)");
  AddNumberOption(app, "--focal", a.focal, "MM", "Focal length f");
  AddNumberOption(app, "--pixel-size", a.pixelSize, "UM", "Pixel size p, replaces the CCD's");
  // No negative count: the Python module refuses one too, rather than give an empty table.
  AddIntegerOption(app, "--pixels", a.pixels, "Pixel count n, replaces the CCD's", 0);
  AddNumberOption(app, "--slit", a.slit, "UM", "Entrance slit width s");
  AddNumberOption(app, "--laser", a.laser, "NM", "Laser line: adds Raman shifts from it");
}

PageSetup MakePageSetup(const PageArgs& a) {
  PageOverrides o;
  o.density = NumberOf(a.density);
  o.alpha = NumberOf(a.alpha);
  o.beta = NumberOf(a.beta);
  // Set even when --angle-unit is absent, unlike the optional numbers: the text is then the
  // default "deg".
  o.angleUnit = ChoiceValue(kAngleUnits, a.angleUnit);
  o.order = IntegerOf(a.order);
  o.centerWavelength = NumberOf(a.center);
  o.focalLength = NumberOf(a.focal);
  o.pixelSize = NumberOf(a.pixelSize);
  o.pixelCount = IntegerOf(a.pixels);
  o.slitWidth = NumberOf(a.slit);
  // The names were checked by the parse, so both rows exist.
  const int modelRow = SpectrometerModelRow(a.model).value_or(0);
  const int ccdRow = CcdRow(a.ccd).value_or(0);
  PageSetup s;
  s.input = PageInput(modelRow, ccdRow, o).value_or(SpectrometerInput{});
  s.result = CalculateSpectrometer(s.input);
  // The laser line stays apart from the input: CalculateSpectrometer has already run and does not
  // see it.
  s.laser = NumberOf(a.laser);
  return s;
}

}  // namespace sorvane::cli
