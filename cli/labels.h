#pragma once

// The words of the text output, in the window's language (Chinese) and in English.

#include <string>
#include <string_view>

namespace sorvane::cli {

enum class Lang : int { kZh = 0, kEn = 1 };

enum class Label : int {
  // Units.
  kDegrees,
  kRadians,
  // Coverage summary.
  kAlpha,
  kBeta,
  kStartWavenumber,
  kEndWavenumber,
  kLaser,
  kStartShift,
  kEndShift,
  kLaserInWindow,
  kYes,
  kNo,
  kNoRows,
  kCenterPixel,
  kBandwidth,
  kOrderOverlap,  // {m} stands for the order
  kLongpassClears,  // {a} and {b} stand for the ends of the cut-on range
  kLongpassCannot,
  kSlitBandpass,
  kPixelBandpass,
  kResolution,
  kLimitedBySlit,
  kLimitedByPixels,
  kResolvingPower,
  // Pixel table headers.
  kColPixel,
  kColOffset,
  kColX,
  kColWavelength,
  kColWavenumber,
  kColShift,
  kColBandwidthNm,
  kColBandwidthCm1,
  // Grating and conversion results.
  kSolvedAlpha,
  kSolvedBeta,
  kSolvedWavelength,
  kResult,
  kRoundedWavelength,
  // Refusals of the calculation: the window's messages, and their English.
  kGratingRangeMessage,
  kLaserMessage,
  kCount
};

std::string_view LabelText(Label label, Lang lang);

// pattern with every occurrence of key replaced by value.
std::string Filled(std::string_view pattern, std::string_view key, std::string_view value);

}  // namespace sorvane::cli
