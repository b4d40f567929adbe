#pragma once

// A pixel table as a dict of NumPy arrays keyed by the CSV columns' names, so that
// pandas.DataFrame(table) has the columns of `sorvane-calc pixels --format csv`.

#include <pybind11/pybind11.h>

#include "calc/coverage.h"

namespace sorvane::python {

// pixel (i + 1, as the CSV numbers them) and offset as int64, the rest float64; shift_cm1 only
// with a laser line. The rows are written by FillPixelColumns in blocks, without the GIL; Ctrl-C
// between blocks stops it with KeyboardInterrupt. A table larger than half the memory the
// machine has available is refused with MemoryError before anything is allocated.
pybind11::dict PixelTableDict(const PixelTable& table);

}  // namespace sorvane::python
