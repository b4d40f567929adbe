#include "python/pixel_dict.h"

#include <pybind11/numpy.h>

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "python/memory_room.h"

namespace py = pybind11;

namespace sorvane::python {
namespace {

std::string Gigabytes(std::uint64_t bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f GB", static_cast<double>(bytes) / 1e9);
  return buf;
}

// Half of what is available: a notebook copies a table at least once (a DataFrame does). A
// small table is not worth the files the probe reads (most of a small table's cost otherwise).
void CheckRoomFor(std::size_t rows, std::size_t columns) {
  const std::uint64_t needed = static_cast<std::uint64_t>(rows) * columns * 8;  // rows < 2^31
  if (needed <= kUncheckedTableBytes) return;
  const std::uint64_t available = AvailableMemory();
  if (needed > available / 2) {
    PyErr_SetString(PyExc_MemoryError, ("a pixel table of " + std::to_string(rows) + " rows needs " +
                                        Gigabytes(needed) + "; this machine has " + Gigabytes(available) +
                                        " available, and a table may take at most half of it")
                                           .c_str());
    throw py::error_already_set();
  }
}

struct Outputs {
  std::int64_t* pixel;
  std::int64_t* offset;
  double* x;
  double* wavelength;
  double* wavenumber;
  double* shift;  // null without a laser line
  double* bandwidth;
  double* bandwidthCm1;
};

// Rows first .. first + n - 1; the core writes int columns, widened here into the int64 arrays
// through the caller's scratch blocks.
void FillBlock(const PixelTable& table, const Outputs& o, std::size_t first, std::size_t n, std::vector<int>& pixels,
               std::vector<int>& offsets) {
  PixelColumns columns;
  columns.pixel = std::span(pixels).first(n);
  columns.offset = std::span(offsets).first(n);
  columns.xMm = {o.x + first, n};
  columns.wavelength = {o.wavelength + first, n};
  columns.wavenumber = {o.wavenumber + first, n};
  if (o.shift != nullptr) columns.shift = {o.shift + first, n};
  columns.bandwidthNm = {o.bandwidth + first, n};
  columns.bandwidthCm1 = {o.bandwidthCm1 + first, n};
  FillPixelColumns(table, columns, first);
  for (std::size_t k = 0; k < n; ++k) {
    o.pixel[first + k] = static_cast<std::int64_t>(pixels[k]) + 1;  // the CSV numbers pixels from 1
    o.offset[first + k] = offsets[k];
  }
}

// Every block, taken one at a time by the calling thread and the helpers; the calling thread
// looks at the interpreter's signals after each of its blocks, and a KeyboardInterrupt stops
// everyone before their next block.
void FillAll(const PixelTable& table, const Outputs& o) {
  const std::size_t rows = table.rows;
  const std::size_t blocks = (rows + kBlockRows - 1) / kBlockRows;
  // Every thread's scratch blocks are allocated here, before any thread starts: a bad_alloc
  // then leaves nothing running.
  const unsigned threads = FillThreads(rows);
  std::vector<std::vector<int>> scratch(2 * threads, std::vector<int>(std::min(rows, kBlockRows)));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  const auto work = [&](unsigned t) {
    const bool caller = t == 0;
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
      if (b >= blocks) return;
      const std::size_t first = b * kBlockRows;
      FillBlock(table, o, first, std::min(kBlockRows, rows - first), scratch[2 * t], scratch[2 * t + 1]);
      if (caller) {
        py::gil_scoped_acquire locked;
        if (PyErr_CheckSignals() != 0) {
          stop = true;
          return;  // the error stays set for the caller
        }
      }
    }
  };

  {
    py::gil_scoped_release unlocked;
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    for (unsigned t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(work, t);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: fewer do the work
      }
    }
    work(0);
    for (std::thread& h : helpers) h.join();
  }
  if (stop) throw py::error_already_set();
}

}  // namespace

unsigned FillThreads(std::size_t rows) {
  const std::size_t blocks = (rows + kBlockRows - 1) / kBlockRows;
  if (blocks <= 2) return 1;
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return static_cast<unsigned>(std::clamp<std::size_t>(blocks, 1, static_cast<std::size_t>(std::max(cpus, 1))));
}

py::dict PixelTableDict(const PixelTable& table) {
  const std::size_t rows = table.rows;
  std::size_t present = 0;
  for (const PixelColumnInfo& c : kPixelColumns) present += HasColumn(table, c.column) ? 1 : 0;
  CheckRoomFor(rows, present);

  // One NumPy array per column the table has, in PixelColumn order: int64 for the integer
  // columns, float64 for the others.
  const auto rowsSigned = static_cast<py::ssize_t>(rows);
  std::array<py::array, kPixelColumns.size()> arrays;
  for (const PixelColumnInfo& c : kPixelColumns) {
    if (!HasColumn(table, c.column)) continue;
    arrays[static_cast<std::size_t>(c.column)] =
        c.integer ? py::array(py::array_t<std::int64_t>(rowsSigned)) : py::array(py::array_t<double>(rowsSigned));
  }
  // Pointers taken with the GIL held; the blocks are written without it.
  const auto out = [&](PixelColumn column) {
    py::array& a = arrays[static_cast<std::size_t>(column)];
    return HasColumn(table, column) ? a.mutable_data() : nullptr;
  };
  const Outputs o{static_cast<std::int64_t*>(out(PixelColumn::kPixel)),
                  static_cast<std::int64_t*>(out(PixelColumn::kOffset)),
                  static_cast<double*>(out(PixelColumn::kX)),
                  static_cast<double*>(out(PixelColumn::kWavelength)),
                  static_cast<double*>(out(PixelColumn::kWavenumber)),
                  static_cast<double*>(out(PixelColumn::kShift)),
                  static_cast<double*>(out(PixelColumn::kBandwidthNm)),
                  static_cast<double*>(out(PixelColumn::kBandwidthCm1))};
  if (rows > 0) FillAll(table, o);

  py::dict dict;
  for (const PixelColumnInfo& c : kPixelColumns) {
    if (!HasColumn(table, c.column)) continue;
    dict[py::str(c.key.data(), c.key.size())] = arrays[static_cast<std::size_t>(c.column)];
  }
  return dict;
}

}  // namespace sorvane::python
