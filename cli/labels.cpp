/*
 * Holds the wording of printed labels in Chinese and English and looks it up by Label. LabelText
 * indexes the table directly with the enum value, which works because a compile-time check ties
 * each row's position to its label. Some texts carry placeholders such as {m} or {a}; LabelText
 * returns them as they stand, and Filled puts a value in, one placeholder name per call.
 */
#include "cli/labels.h"

#include <array>
#include <cstddef>

#include "calc/grating.h"
#include "calc/waveconv.h"

namespace sorvane::cli {
namespace {

// label is there for the order check; lookups go by position alone.
struct LabelRow {
  Label label;
  std::string_view zh;
  std::string_view en;
};

// Rows in the order of Label; the Chinese labels of values the window shows are the window's own.
constexpr std::array<LabelRow, static_cast<std::size_t>(Label::kCount)> kLabels{{
    {Label::kDegrees, "度", "deg"},
    {Label::kRadians, "弧度", "rad"},
    {Label::kAlpha, "入射角α", "incidence angle α"},
    {Label::kBeta, "衍射角β", "diffraction angle β"},
    {Label::kStartWavenumber, "起始波数", "start wavenumber"},
    {Label::kEndWavenumber, "终止波数", "end wavenumber"},
    {Label::kLaser, "激光波长", "laser wavelength"},
    {Label::kStartShift, "起始拉曼位移", "start Raman shift"},
    {Label::kEndShift, "终止拉曼位移", "end Raman shift"},
    {Label::kLaserInWindow, "激光线落在探测器上", "laser line on the detector"},
    {Label::kYes, "是", "yes"},
    {Label::kNo, "否", "no"},
    {Label::kNoRows, "像元数少于 2: 没有像素行", "fewer than 2 pixels: no pixel rows"},
    {Label::kCenterPixel, "中心像素(偏移 0)", "centre pixel (offset 0)"},
    {Label::kBandwidth, "带宽", "bandwidth"},
    {Label::kOrderOverlap, "{m} 级光落在探测器上的波长", "order {m} light on the detector"},
    {Label::kLongpassClears, "截止波长在 {a} - {b} nm 之间的长波通滤光片可滤除",
     "a long-pass filter with its cut-on from {a} to {b} nm clears it"},
    {Label::kLongpassCannot, "单个长波通滤光片无法滤除", "no single long-pass filter clears it"},
    {Label::kSlitBandpass, "狭缝限制带宽", "slit-limited bandpass"},
    {Label::kPixelBandpass, "像素限制带宽(2 像素)", "pixel-limited bandpass (2 pixels)"},
    {Label::kResolution, "分辨率(估计)", "resolution (estimate)"},
    {Label::kLimitedBySlit, "受狭缝限制", "limited by the slit"},
    {Label::kLimitedByPixels, "受像素限制", "limited by the pixels"},
    {Label::kResolvingPower, "分辨本领", "resolving power"},
    {Label::kColPixel, "像素", "pixel"},
    {Label::kColOffset, "偏移", "offset"},
    {Label::kColX, "x(mm)", "x(mm)"},
    {Label::kColWavelength, "波长(nm)", "wavelength(nm)"},
    {Label::kColWavenumber, "波数(cm-1)", "wavenumber(cm-1)"},
    {Label::kColShift, "拉曼位移(cm-1)", "shift(cm-1)"},
    {Label::kColBandwidthNm, "带宽(nm)", "bandwidth(nm)"},
    {Label::kColBandwidthCm1, "带宽(cm-1)", "bandwidth(cm-1)"},
    {Label::kSolvedAlpha, "入射角", "incidence angle"},
    {Label::kSolvedBeta, "衍射角", "diffraction angle"},
    {Label::kSolvedWavelength, "中心波长", "centre wavelength"},
    {Label::kResult, "结果值", "result"},
    {Label::kRoundedWavelength, "所用波长(取整)", "wavelength used (rounded)"},
    {Label::kGratingRangeMessage, kGratingRangeMessage,
     "the centre wavelength must be a natural number not less than 0, and the incidence and diffraction "
     "angles lie in [0,90], in radians in [0,pi/2]"},
    {Label::kLaserMessage, kLaserMessage,
     "the wavelength of the raw value must be greater than the laser wavelength"},
}};

// Catches a forgotten row as well as a swapped one. The array length is fixed by kCount, so a
// missing row leaves a zeroed one at the end, whose label 0 differs from its index and fails the
// assert.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    if (static_cast<std::size_t>(kLabels[i].label) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "kLabels rows must follow the order of Label");

}  // namespace

// label must be below kCount, which has no row. A lang other than kEn gets the Chinese text.
std::string_view LabelText(Label label, Lang lang) {
  const LabelRow& row = kLabels[static_cast<std::size_t>(label)];
  return lang == Lang::kEn ? row.en : row.zh;
}

// Replaces every occurrence of key. For "order {m} light" with {m} and 2, find gives 6, so "order
// " and 2 are appended, from becomes 9 and the tail " light" follows. The search resumes in
// pattern after the key, so a key inside value is not expanded again. key must not be empty, as
// from would then never advance.
std::string Filled(std::string_view pattern, std::string_view key, std::string_view value) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = pattern.find(key); at != std::string_view::npos; at = pattern.find(key, from)) {
    out.append(pattern.substr(from, at - from));
    out.append(value);
    from = at + key.size();
  }
  out.append(pattern.substr(from));
  return out;
}

}  // namespace sorvane::cli
