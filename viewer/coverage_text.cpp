/*
 * Puts the calculated coverage into words: the summary's lines, the cursor's readout and the
 * reasons why figures lack meaning or a plot cannot be drawn. SummaryLines goes through the
 * sections in display order and sends its numbers through Figure and Range, which replace a
 * missing or non-finite value with the same placeholder, so one bad figure never stops the rest.
 * It also takes in PhysicalNote's warning when a pixel table is supplied. The functions keep no
 * state and change none of their inputs.
 */
#include "viewer/coverage_text.h"

#include <cmath>
#include <cstdint>

#include "calc/numtext.h"

namespace sorvane::viewer {
namespace {

std::string Integer(std::int64_t value) { return std::to_string(value); }

// "from – to unit"; either end missing or not finite shows as "—".
std::string Range(std::optional<double> from, std::optional<double> to, std::string_view unit) {
  const auto end = [](std::optional<double> v) {
    return v && std::isfinite(*v) ? FormatFixed4(*v) : std::string(kMissingFigure);
  };
  // With neither end known, one placeholder stands for the whole range and the unit is dropped;
  // with one end known, the unit stays.
  if ((!from || !std::isfinite(*from)) && (!to || !std::isfinite(*to))) return std::string(kMissingFigure);
  return end(from) + " – " + end(to) + " " + std::string(unit);
}

// Of these four kinds only a figure line fills the second text; the others carry their whole
// message in the first.
SummaryLine Heading(std::string text) { return {LineKind::kHeading, std::move(text), {}}; }
SummaryLine Line(std::string caption, std::string value) { return {LineKind::kFigure, std::move(caption), std::move(value)}; }
SummaryLine Warning(std::string text) { return {LineKind::kWarning, std::move(text), {}}; }
SummaryLine Note(std::string text) { return {LineKind::kNote, std::move(text), {}}; }

}  // namespace

std::string Figure(std::optional<double> value, std::string_view unit) {
  if (!value || !std::isfinite(*value)) return std::string(kMissingFigure);
  std::string out = FormatFixed4(*value);
  if (!unit.empty()) {
    out += ' ';
    out += unit;
  }
  return out;
}

// Blank text and bad text are kept apart: blank gives a default reading, while text that is no
// finite number above 0 gives no value and sets the second member.
LaserReading ReadLaser(std::string_view text) {
  const auto blank = text.find_first_not_of(" \t\r\n\v\f");
  if (blank == std::string_view::npos) return {};
  const std::optional<double> value = StrictTextToDouble(text);
  if (!value || !std::isfinite(*value) || !(*value > 0)) return {std::nullopt, true};
  return {value, false};
}

// Empty when every row is physical, and also when there are no rows or β or k is unusable, since
// then no single pixel is to blame.
std::string PhysicalNote(const PixelTable& table, const std::optional<PhysicalRows>& physical) {
  const std::size_t rows = table.rows;
  if (rows == 0 || !std::isfinite(table.beta) || !std::isfinite(table.k) || table.k == 0) return {};
  const std::string why = "β + atan(x/f) 达到或超过 ±90°，或波长不是正的有限数";
  if (!physical) return "所有像素处 " + why + "：这些数字没有物理意义（图中以灰色虚线画出，表中照列）。";
  if (physical->first == 0 && physical->last + 1 == rows) return {};
  std::string where;
  // Rows count from 0 and pixels from 1, so first = 3 means that pixels 1 to 3 (rows 0 to 2) are
  // affected. At the other end, last = 9 is pixel 10, and the affected ones start at 11, hence the
  // + 2 below.
  if (physical->first > 0) where = "像素 1 到 " + Integer(static_cast<std::int64_t>(physical->first));
  if (physical->last + 1 < rows) {
    if (!where.empty()) where += " 和";
    where += "从像素 " + Integer(static_cast<std::int64_t>(physical->last) + 2) + " 起";
  }
  return where + "，" + why + "：这些像素的数字没有物理意义（图中以灰色虚线画出，表中照列）。";
}

std::vector<SummaryLine> SummaryLines(const CoverageSummary& s, int order, const SummaryExtras& extras) {
  std::vector<SummaryLine> lines;
  // The start wavelength stands for the presence of pixel rows; without it the headings and
  // captions still appear, with placeholders as values.
  const bool rows = s.startWavelength.has_value();
  lines.push_back(Heading("探测器覆盖范围"));
  if (!rows) lines.push_back(Note("像元数少于 2：没有像素行，各项无从计算。"));
  lines.push_back(Line("波长(起始 – 终止)", Range(s.startWavelength, s.endWavelength, "nm")));
  lines.push_back(Line("波数(起始 – 终止)", Range(s.startWavenumber, s.endWavenumber, "cm-1")));
  if (s.laser) {
    lines.push_back(Line("激光波长", Figure(s.laser, "nm")));
    lines.push_back(Line("拉曼位移(起始 – 终止)", Range(s.startShift, s.endShift, "cm-1")));
    // At most one of the three laser warnings is given: the laser line on the detector comes
    // first, then a detector wholly on the anti-Stokes side, then one too far from the line.
    if (s.laserInWindow.value_or(false)) {
      lines.push_back(Warning("激光线落在探测器的波长范围内：瑞利散射光会直接照到探测器。"));
    } else if (s.startShift && s.endShift && std::isfinite(*s.startShift) && std::isfinite(*s.endShift)) {
      const double a = *s.startShift, b = *s.endShift;
      if (a < 0 && b < 0) {
        lines.push_back(Warning("整个探测器都在激光线的反斯托克斯一侧（拉曼位移 " + Range(a, b, "cm-1") + "）。"));
      } else {
        // The end with the smaller absolute shift decides: if even that one lies beyond kFarShift,
        // so does the other. Equal distances count as the start.
        const bool startNearer = std::fabs(a) <= std::fabs(b);
        const double nearest = startNearer ? a : b;
        if (std::fabs(nearest) > kFarShift) {
          lines.push_back(Warning(std::string("探测器离激光线较近的一端（") + (startNearer ? "起始端" : "终止端") +
                                  "）拉曼位移也有 " + Figure(nearest, "cm-1") + "，超过 " + FormatFixed0(kFarShift) +
                                  " cm-1：探测器上几乎看不到拉曼谱带。"));
        }
      }
    }
    if (extras.filterEdge && rows && std::isfinite(*extras.filterEdge) && std::isfinite(*s.startWavelength) &&
        std::isfinite(*s.endWavelength)) {
      const double edge = *extras.filterEdge;
      // The usable part runs from the filter edge or the shortest wavelength, whichever is longer,
      // to the longest. With a 532 nm laser, an edge at 550 and a detector from 540 to 600 nm, it
      // is 550 to 600 nm, or about 615 to 2130 cm-1.
      const double low = std::max(edge, std::min(*s.startWavelength, *s.endWavelength));
      const double high = std::max(*s.startWavelength, *s.endWavelength);
      const std::string caption = "滤光片(" + FormatFixed4(edge) + " nm 以上)可用拉曼位移";
      if (low >= high) {
        lines.push_back(Line(caption, "无：探测器全在滤光片截止波长以下"));
      } else {
        const auto shiftOf = [&](double wl) { return 10000000 / *s.laser - 10000000 / wl; };
        // Goes from the shorter wavelength to the longer, whichever way the pixels run, so the
        // smaller shift comes first.
        lines.push_back(Line(caption, Range(shiftOf(low), shiftOf(high), "cm-1")));
      }
    }
  }
  if (extras.table != nullptr) {
    const std::string note = PhysicalNote(*extras.table, FindPhysicalRows(*extras.table));
    if (!note.empty()) lines.push_back(Warning(note));
  }

  lines.push_back(Heading("中心像素(偏移 0)"));
  lines.push_back(Line("波长", Figure(s.centerWavelength, "nm")));
  lines.push_back(Line("像素带宽", Figure(s.centerBandwidth, "nm")));
  lines.push_back(Line("像素带宽(波数)", Figure(s.centerBandwidthCm1, "cm-1")));

  lines.push_back(Heading("级次重叠"));
  if (const auto& up = s.higherOrder) {
    const std::string m = Integer(up->order);
    lines.push_back(Line(m + " 级光的波长", Range(up->from, up->to, "nm")));
    // Nothing is known of that light when neither end is a number: nothing to say of filters.
    const bool known = std::isfinite(up->from) || std::isfinite(up->to);
    // The filter advice needs the clearing flag and both limits; if one is absent, the warning
    // below is given instead.
    if (known && up->longpassClears && up->longpassMin && up->longpassMax) {
      lines.push_back(Note("截止波长在 " + Range(*up->longpassMin, *up->longpassMax, "nm") + " 之间的长波通滤光片可滤除 " +
                           m + " 级光。"));
    } else if (known) {
      lines.push_back(Warning("单个长波通滤光片无法滤除 " + m + " 级光。"));
    }
  }
  if (const auto& down = s.lowerOrder) {
    lines.push_back(Line(Integer(down->order) + " 级光的波长", Range(down->from, down->to, "nm")));
  }
  if (!s.higherOrder && !s.lowerOrder) {
    // The order is named as the cause only when there are pixel rows; without rows the overlap is
    // missing whatever the order.
    lines.push_back(Note(rows && order <= 0 ? "衍射级次不大于 0：没有级次重叠可算。" : "没有级次重叠可算。"));
  }

  lines.push_back(Heading("分辨率"));
  lines.push_back(Line("狭缝限制带宽", Figure(s.slitBandpass, "nm")));
  lines.push_back(Line("像素限制带宽(2 像素)", Figure(s.pixelBandpass, "nm")));
  std::string resolution = Figure(s.resolution, "nm");
  if (s.resolution && s.limitedBy) {
    resolution += *s.limitedBy == ResolutionLimit::kPixels ? "(受像素限制)" : "(受狭缝限制)";
  }
  lines.push_back(Line("分辨率(估计)", resolution));
  // The same resolution in wavenumber at the centre pixel: 10⁷ · Δλ / λ².
  std::optional<double> resolutionCm1;
  if (s.resolution && s.centerWavelength) {
    // 0.1 nm at 500 nm gives 10⁶ / 250000 = 4 cm-1. A centre wavelength of 0 makes this
    // non-finite, which Figure shows as missing.
    resolutionCm1 = (10000000 * *s.resolution) / (*s.centerWavelength * *s.centerWavelength);
  }
  lines.push_back(Line("分辨率(波数)", Figure(resolutionCm1, "cm-1")));
  lines.push_back(Line("分辨本领", s.resolvingPower && std::isfinite(*s.resolvingPower)
                                       ? FormatFixed0(*s.resolvingPower)
                                       : std::string(kMissingFigure)));
  return lines;
}

// An empty result means that there is something to plot. The tests go from cause to effect: angles
// that are not finite would also leave no finite wavelength, so they are checked before anyFinite
// to give the more exact reason.
std::string PlotProblem(const SpectrometerResult& result, std::size_t rows, bool anyFinite) {
  if (rows == 0) return "像元数少于 2：探测器上没有像素行，无图可画。";
  if (!std::isfinite(result.alpha) || !std::isfinite(result.beta)) {
    return "入射角或衍射角不是有限数：这组参数下光栅方程无解（反正弦的自变量超出 −1 到 1），"
           "各像素的波长无从计算，显示为“—”。请检查中心波长、刻线密度和衍射级次。";
  }
  if (!anyFinite) {
    return "各像素的波长不是有限数（例如衍射级次、刻线密度或焦距为 0），显示为“—”，无图可画。";
  }
  return {};
}

std::string CursorText(const PixelRow& row) {
  std::string out = "像素 " + Integer(static_cast<std::int64_t>(row.pixel) + 1) + "(偏移 " + Integer(row.offset) + ")";
  out += "  λ " + Figure(row.wavelength, "nm");
  out += "  波数 " + Figure(row.wavenumber, "cm-1");
  // Without a shift the part is left out altogether; a shift that is present but not finite still
  // appears, as the placeholder.
  if (row.shift) out += "  拉曼位移 " + Figure(*row.shift, "cm-1");
  return out;
}

}  // namespace sorvane::viewer
