/*
 * Lists, for each result type, the fields that make up its value, as a tuple of references that
 * the generic code in value_type.h works on. Tie takes auto&, so one list serves const objects
 * being read and mutable ones being filled. A field missing from a list is neither pickled nor
 * compared.
 */
#pragma once

// The members of the core's results and of the module's Calculation, for value_type.h:
// what a pickle holds and what == compares.

#include <tuple>

#include "calc/coverage.h"
#include "calc/spectrometer.h"
#include "python/arguments.h"
#include "python/value_type.h"

namespace sorvane::python {

// The angle units are members too, so the same angle given in degrees and in radians makes two
// unequal inputs.
template <>
struct ValueMembers<SpectrometerInput> {
  static constexpr const char* kName = "SpectrometerInput";
  static auto Tie(auto& v) {
    return std::tie(v.modelRow, v.density, v.alpha, v.alphaUnit, v.beta, v.betaUnit, v.order, v.centerWavelength,
                    v.focalLength, v.pixelSize, v.pixelCount, v.slitWidth);
  }
};

template <>
struct ValueMembers<SpectrometerResult> {
  static constexpr const char* kName = "SpectrometerResult";
  static auto Tie(auto& v) {
    return std::tie(v.alpha, v.beta, v.linearDispersion, v.pixelBandwidth, v.fwhmBandwidth, v.startWavelength,
                    v.endWavelength, v.spectralRange);
  }
};

// The input is part of the value: coverage() and pixel_table() are computed from it.
template <>
struct ValueMembers<Calculation> {
  // The same name as the bare result's, since Python sees a Calculation as its SpectrometerResult.
  static constexpr const char* kName = "SpectrometerResult";
  static auto Tie(auto& v) { return std::tie(v.input, v.result); }
};

template <>
struct ValueMembers<HigherOrderOverlap> {
  static constexpr const char* kName = "Coverage";
  static auto Tie(auto& v) {
    return std::tie(v.order, v.from, v.to, v.longpassClears, v.longpassMin, v.longpassMax);
  }
};

template <>
struct ValueMembers<LowerOrderOverlap> {
  static constexpr const char* kName = "Coverage";
  static auto Tie(auto& v) { return std::tie(v.order, v.from, v.to); }
};

// The overlap types held here have their own specializations above, under the same Python name.
template <>
struct ValueMembers<CoverageSummary> {
  static constexpr const char* kName = "Coverage";
  static auto Tie(auto& v) {
    return std::tie(v.startWavelength, v.endWavelength, v.startWavenumber, v.endWavenumber, v.laser, v.startShift,
                    v.endShift, v.laserInWindow, v.centerWavelength, v.centerBandwidth, v.centerBandwidthCm1,
                    v.higherOrder, v.lowerOrder, v.slitBandpass, v.pixelBandpass, v.resolution, v.limitedBy,
                    v.resolvingPower);
  }
};

}  // namespace sorvane::python
