/*
 * Turns the typed list of bands into wavelengths on a detector and a note on those that have no
 * place there. ReadMarks cuts the text into items and parts them into marks and rejected texts,
 * PlaceMarks works out a wavelength for each mark and tests it against the end pixels, and
 * MarksNote joins the outcome of both. Nothing is kept between calls.
 */
#include "viewer/band_marks.h"

#include <algorithm>
#include <cmath>

#include "calc/numtext.h"

namespace sorvane::viewer {
namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
  const auto from = s.find_first_not_of(kSpace);
  if (from == std::string_view::npos) return {};
  return s.substr(from, s.find_last_not_of(kSpace) - from + 1);
}

// The items: split at ; , and their full-width forms.
std::vector<std::string_view> Items(std::string_view text) {
  // The views point into text, which must outlive them. A comma is never a decimal sign here:
  // "546,07" gives the items "546" and "07".
  std::vector<std::string_view> items;
  std::size_t from = 0;
  // The loop runs one step past the last character, so that the end of the text closes the last
  // item as a separator would.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t width = 0;
    if (at == text.size()) {
      width = 1;
    } else if (text[at] == ';' || text[at] == ',') {
      width = 1;
    } else if (text.substr(at, 3) == "；" || text.substr(at, 3) == "，") {
      width = 3;
    }
    if (width == 0) {
      ++at;
      continue;
    }
    const std::string_view item = Trim(text.substr(from, at - from));
    if (!item.empty()) items.push_back(item);
    at += width;
    from = at;
  }
  return items;
}

bool EndsWith(std::string_view s, std::string_view end) { return s.size() >= end.size() && s.substr(s.size() - end.size()) == end; }

// The unit written at the end of s, if any: its length and whether it is a shift.
struct Unit {
  std::size_t length = 0;
  bool shift = false;
};
Unit UnitAtEnd(std::string_view s) {
  for (const std::string_view u : {"cm-1", "cm⁻¹", "cm^-1", "CM-1"}) {
    if (EndsWith(s, u)) return {u.size(), true};
  }
  for (const std::string_view u : {"nm", "NM"}) {
    if (EndsWith(s, u)) return {u.size(), false};
  }
  return {};
}

}  // namespace

MarksReading ReadMarks(std::string_view text) {
  MarksReading reading;
  for (const std::string_view item : Items(text)) {
    std::string_view rest = item;
    const Unit unit = UnitAtEnd(rest);
    // "Si 520.7 cm-1" becomes "Si 520.7" here, then the number "520.7" and the label "Si". Without
    // a unit nothing is cut and the value counts as nm.
    rest = Trim(rest.substr(0, rest.size() - unit.length));
    // The number is the last word; the words before it are the label.
    const auto space = rest.find_last_of(kSpace);
    const std::string_view number = space == std::string_view::npos ? rest : rest.substr(space + 1);
    const std::string_view label = space == std::string_view::npos ? std::string_view{} : Trim(rest.substr(0, space));
    const std::optional<double> value = StrictTextToDouble(number);
    if (!value || !std::isfinite(*value)) {
      reading.rejected.emplace_back(item);
      continue;
    }
    reading.marks.push_back({std::string(label), *value, unit.shift, std::string(item)});
  }
  return reading;
}

std::vector<PlacedMark> PlaceMarks(const std::vector<BandMark>& marks, const CoverageSummary& summary) {
  std::vector<PlacedMark> placed;
  for (const BandMark& m : marks) {
    PlacedMark p{m, std::nullopt, false};
    if (!m.shift) {
      p.wavelength = m.value;
    } else if (summary.laser) {
      // Shifts subtract in wavenumbers, not in nm: with a 532 nm laser, 520.7 cm-1 gives 18796.99
      // - 520.7 = 18276.29 cm-1, or about 547.16 nm.
      p.wavelength = 10000000 / (10000000 / *summary.laser - m.value);
    }
    // A shift that reaches the laser's own wavenumber gives an infinite or negative result; like
    // an nm value of 0 or less, it keeps no wavelength.
    if (p.wavelength && !(std::isfinite(*p.wavelength) && *p.wavelength > 0)) p.wavelength.reset();
    if (p.wavelength && summary.startWavelength && summary.endWavelength) {
      // Wavelengths may fall from the first pixel to the last, so the ends are put in order; a
      // mark exactly on an end is on the detector.
      const double a = *summary.startWavelength, b = *summary.endWavelength;
      p.onDetector = *p.wavelength >= std::min(a, b) && *p.wavelength <= std::max(a, b);
    }
    placed.push_back(std::move(p));
  }
  return placed;
}

std::string MarksNote(const std::vector<PlacedMark>& placed, const std::vector<std::string>& rejected) {
  std::string off, needLaser, bad;
  const auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : "、") + item; };
  for (const PlacedMark& p : placed) {
    if (p.onDetector) continue;
    if (p.mark.shift && !p.wavelength) {
      add(needLaser, p.mark.text);
    } else {
      add(off, p.mark.text);
    }
  }
  for (const std::string& r : rejected) add(bad, r);
  std::string note;
  if (!off.empty()) note += "不在探测器上：" + off + "。";
  if (!needLaser.empty()) note += "拉曼位移需要激光波长：" + needLaser + "。";
  if (!bad.empty()) note += "读不出数值：" + bad + "。";
  return note;
}

}  // namespace sorvane::viewer
