#pragma once

#include <array>
#include <string_view>

namespace sorvane {

struct SpectrometerPreset {
  double density;  // lines/mm
  double alpha;  // degrees
  double beta;  // degrees
  double order;
  double centerWavelength;  // nm
  double focalLength;  // mm
  double slitWidth;  // um
};

struct CcdPreset {
  double pixelSize;  // um
  double pixelCount;
};

// The model list's entries; a row's index is its entry's position.
inline constexpr std::array<std::string_view, 5> SpectrometerModelNames{
    "Vorsa-200", "Vorsa-300", "Vorsa-500", "Vorsa-750", "自定义"};

// An ASCII name for the custom row, for command lines and scripts.
inline constexpr std::string_view CustomModelAlias = "custom";

// Rows in the order of SpectrometerModelNames.
inline constexpr std::array<SpectrometerPreset, 5> SpectrometerPresets{{
    {1200, 3.1, 33.1, 1, 500, 200, 50},
    {1200, 4.9, 30.9, 1, 500, 320, 50},
    {1200, 6.8, 28.8, 1, 500, 500, 50},
    {1200, 10.022, 25.212, 1, 500, 750, 50},
    {1200, 3.1, 33.1, 1, 500, 1000, 50},
}};

// The only row whose angles are the typed ones; it has no half-deviation angle.
inline constexpr int CustomModelRow = 4;

// Half the fixed angle between incident and diffracted beam, degrees, rows 0..3.
inline constexpr std::array<double, 4> HalfDeviationAngles{15, 13, 11.43, 7.595};

// The detector list's entries, in row order.
inline constexpr std::array<std::string_view, 2> CcdNames{"Tavric 2000", "Mernel 1024"};

// Rows in the order of CcdNames.
inline constexpr std::array<CcdPreset, 2> CcdPresets{{
    {15, 2000},
    {24, 1024},
}};

static_assert(SpectrometerModelNames.size() == SpectrometerPresets.size());
static_assert(HalfDeviationAngles.size() + 1 == SpectrometerPresets.size());
static_assert(CustomModelRow + 1 == static_cast<int>(SpectrometerPresets.size()));
static_assert(CcdNames.size() == CcdPresets.size());

// Detector row by list index; an index outside 0..1 gives pixel size 0 and pixel count 0.
constexpr CcdPreset CcdPresetAt(int row) {
  return row >= 0 && row < static_cast<int>(CcdPresets.size()) ? CcdPresets[row] : CcdPreset{0, 0};
}

}  // namespace sorvane
