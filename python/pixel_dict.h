#pragma once

// A pixel table as a dict of NumPy arrays keyed by the CSV columns' names, so that
// pandas.DataFrame(table) has the columns of `sorvane-calc pixels --format csv`.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>

#include "calc/coverage.h"

namespace sorvane::python {

// A table of at most this many bytes is never refused: the memory probe (files read on every
// call) is asked only above it.
inline constexpr std::uint64_t kUncheckedTableBytes = 64u << 20;
// Rows are written in blocks of this many, without the GIL; a table of more than two blocks is
// split across threads, one block at a time each.
inline constexpr std::size_t kBlockRows = 65536;

// pixel (i + 1, as the CSV numbers them) and offset as int64, the rest float64; shift_cm1 only
// with a laser line. Every row is FillPixelColumns', whichever thread writes it. Ctrl-C between
// blocks stops it with KeyboardInterrupt. A table larger than kUncheckedTableBytes and than half
// the memory the machine has available is refused with MemoryError before anything is allocated.
pybind11::dict PixelTableDict(const PixelTable& table);

// The threads a table of this many rows is written by: one per block, at most as many as the
// CPUs this process may run on (and 1 for two blocks or fewer).
unsigned FillThreads(std::size_t rows);

}  // namespace sorvane::python
