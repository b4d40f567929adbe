/*
 * Pins the built-in spectrometer, half-angle and detector tables to literal values that
 * calculations elsewhere depend on, and checks that the detector lookup answers an unknown row
 * with zeros.
 */
#include "presets/presets.h"

#include <gtest/gtest.h>

#include "calc/numtext.h"

namespace sorvane {
namespace {

TEST(Presets, SpectrometerRows) {
  const auto& r0 = SpectrometerPresets[0];
  EXPECT_EQ(1200, r0.density);
  EXPECT_EQ(3.1, r0.alpha);
  EXPECT_EQ(33.1, r0.beta);
  EXPECT_EQ(500, r0.centerWavelength);
  EXPECT_EQ(200, r0.focalLength);
  EXPECT_EQ(50, r0.slitWidth);
  EXPECT_EQ(320, SpectrometerPresets[1].focalLength);
  EXPECT_EQ(1000, SpectrometerPresets[CustomModelRow].focalLength);
  EXPECT_EQ(3.1, SpectrometerPresets[CustomModelRow].alpha);
  EXPECT_EQ(33.1, SpectrometerPresets[CustomModelRow].beta);
  EXPECT_EQ(4, CustomModelRow);
  for (const auto& row : SpectrometerPresets) EXPECT_EQ(1, TruncateToInt(row.order));
}

TEST(Presets, HalfDeviationAngles) {
  // Four angles serve rows 0 to 3; row 4, the custom row, has no entry, so it must not be used as
  // an index here.
  EXPECT_EQ(4u, HalfDeviationAngles.size());
  EXPECT_EQ(11.43, HalfDeviationAngles[2]);
  EXPECT_EQ(7.595, HalfDeviationAngles[3]);
}

TEST(Presets, DetectorRowsAndUnknownIndex) {
  EXPECT_EQ(15, CcdPresetAt(0).pixelSize);
  EXPECT_EQ(2000, TruncateToInt(CcdPresetAt(0).pixelCount));
  EXPECT_EQ(24, CcdPresetAt(1).pixelSize);
  EXPECT_EQ(1024, TruncateToInt(CcdPresetAt(1).pixelCount));
  // -1 lies below the list and 2 is one past its last detector.
  for (int row : {-1, 2, 1000}) {
    EXPECT_EQ(0, CcdPresetAt(row).pixelSize) << row;
    EXPECT_EQ(0, CcdPresetAt(row).pixelCount) << row;
  }
}

}  // namespace
}  // namespace sorvane
