#pragma once

// Which lamp line each measured peak is.
//
// Each line's pixel is predicted from the nominal model. How far the spectrum is shifted and
// stretched is found first: for each stretch (the dispersion off by up to 15 %, in steps that
// move the detector's ends by one tolerance, at most 100 steps to either side) every line–peak
// pair within the search range (a tenth of the pixel count, as far as the shift parameter may go)
// gives the shift that would join them; the shifts in the fullest window two tolerances wide are
// scored by how many lines then have a peak within the tolerance (ties: the smaller sum of
// distances), and the best shift and stretch win. Lines are then matched to the nearest peak
// within the tolerance, one line to one peak, the closest pairs first, leaving out lines that
// blend (two lines predicted within the tolerance of each other, unless one is ten times
// brighter). The matches are fitted (the chosen free parameters, or the turn alone while there
// are too few matches for them); while at least three more matches remain than the fit has
// parameters, a match whose pixel residual lies beyond 4 robust sigmas (1.4826 × the median
// absolute residual) and 0.1 px is rejected for good; the lines are predicted again from the fit
// and matched again, until the matches stop changing (at most eight rounds). Peaks no line claims
// (ghosts, second order, another element) and lines with no peak near them (too weak, blended,
// rejected) are listed and do not disturb the rest.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "calc/calibration_fit.h"
#include "calc/lamps.h"
#include "calc/pixel_model.h"

namespace sorvane {

inline constexpr double kDefaultMatchTolerance = 3;  // pixels

struct LineMatch {
  double wavelength = 0;  // nm, as matched (vacuum when asked)
  double intensity = 0;
  double predicted = 0;  // the pixel (from 1) where the last fit puts the line
  std::optional<std::size_t> peak;  // index into the peaks given; none: unmatched
  double pixel = 0;  // that peak's pixel; NaN when unmatched
  // The lamp line whose pixel lies within the tolerance of this one's (nm): their peaks cannot be
  // told apart, so neither is matched (unless one is ten times the other's intensity).
  std::optional<double> blendedWith;
  // Matched once, then rejected: its pixel residual (px) lay beyond 4 robust sigmas of the others'
  // (and 0.1 px), a peak pulled by a neighbour or a ghost.
  std::optional<double> rejectedResidual;
};

struct Identification {
  std::vector<LineMatch> lines;  // every lamp line the last fit puts on the detector, by wavelength
  std::vector<std::size_t> unmatchedPeaks;  // indices into the peaks given, in pixel order
  int rounds = 0;
  // The matched lines as fit input, in wavelength order.
  std::vector<LinePair> Pairs() const;
};

// peaks: pixels from 1. free: the parameters the refinement may fit (turn alone until there are
// enough matches for them). tolerance: pixels.
Identification IdentifyLines(const PixelModel& nominal, std::span<const LampLine> lines, std::span<const double> peaks,
                             std::span<const FitParameter> free, double tolerance = kDefaultMatchTolerance);

}  // namespace sorvane
