#pragma once

// Which rows of a pixel table stand for light that can reach them. At a pixel the diffraction
// angle is β + atan(x / f); at ±90° or beyond no light leaves the grating that way, and a
// wavelength ≤ 0 or not finite is no wavelength either. The core computes such rows all the same
// (it rejects nothing); the window says where they start and draws them apart. Standard library
// only.

#include <cstddef>
#include <optional>

#include "calc/coverage.h"

namespace sorvane::viewer {

// Row i (i < table.rows): |β + atan(x / f)| < 90° and the wavelength positive and finite.
bool IsPhysicalRow(const PixelTable& table, std::size_t i);

// The rows from first to last (inclusive) that are physical.
struct PhysicalRows {
  std::size_t first = 0;
  std::size_t last = 0;
};

// The physical rows, found without visiting every row: the angle grows with the offset, so the
// physical rows are one run, found from evenly spread rows (the centre among them) and a binary
// search at each of its ends. Empty when no row is physical or the table has none.
std::optional<PhysicalRows> FindPhysicalRows(const PixelTable& table);

}  // namespace sorvane::viewer
