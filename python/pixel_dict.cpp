#include "python/pixel_dict.h"

#include <pybind11/numpy.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace py = pybind11;

namespace sorvane::python {
namespace {

constexpr std::size_t kBlockRows = 65536;

std::optional<std::uint64_t> MemAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib) {
    std::getline(in, unit);
    if (key == "MemAvailable:") return kib * 1024;
  }
  return std::nullopt;
}

// The room left under a cgroup v2 memory limit (a container's), if there is one.
std::optional<std::uint64_t> CgroupRoom() {
  std::ifstream maxFile("/sys/fs/cgroup/memory.max");
  std::ifstream currentFile("/sys/fs/cgroup/memory.current");
  std::uint64_t limit = 0;
  std::uint64_t current = 0;
  if (!(maxFile >> limit) || !(currentFile >> current)) return std::nullopt;  // "max": no limit
  return limit > current ? limit - current : 0;
}

// Memory a new allocation can have without swapping or meeting the OOM killer, bytes.
std::uint64_t AvailableMemory() {
  std::optional<std::uint64_t> available = MemAvailable();
  if (!available) {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    available = pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                          : 0;
  }
  if (const auto room = CgroupRoom()) available = std::min(*available, *room);
  return *available;
}

std::string Gigabytes(std::uint64_t bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f GB", static_cast<double>(bytes) / 1e9);
  return buf;
}

// Half of what is available: a notebook copies a table at least once (a DataFrame does).
void CheckRoomFor(std::size_t rows, std::size_t columns) {
  const std::uint64_t needed = static_cast<std::uint64_t>(rows) * columns * 8;  // rows < 2^31
  const std::uint64_t available = AvailableMemory();
  if (needed > available / 2) {
    PyErr_SetString(PyExc_MemoryError, ("a pixel table of " + std::to_string(rows) + " rows needs " +
                                        Gigabytes(needed) + "; this machine has " + Gigabytes(available) +
                                        " available, and a table may take at most half of it")
                                           .c_str());
    throw py::error_already_set();
  }
}

}  // namespace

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
  auto* const pixelOut = static_cast<std::int64_t*>(out(PixelColumn::kPixel));
  auto* const offsetOut = static_cast<std::int64_t*>(out(PixelColumn::kOffset));
  auto* const xOut = static_cast<double*>(out(PixelColumn::kX));
  auto* const wavelengthOut = static_cast<double*>(out(PixelColumn::kWavelength));
  auto* const wavenumberOut = static_cast<double*>(out(PixelColumn::kWavenumber));
  auto* const shiftOut = static_cast<double*>(out(PixelColumn::kShift));
  auto* const bandwidthOut = static_cast<double*>(out(PixelColumn::kBandwidthNm));
  auto* const bandwidthCm1Out = static_cast<double*>(out(PixelColumn::kBandwidthCm1));

  // The core writes int columns; a block of them is widened into the int64 arrays.
  std::vector<int> pixelBlock(std::min(rows, kBlockRows));
  std::vector<int> offsetBlock(pixelBlock.size());
  for (std::size_t first = 0; first < rows; first += kBlockRows) {
    const std::size_t n = std::min(kBlockRows, rows - first);
    {
      py::gil_scoped_release unlocked;
      PixelColumns columns;
      columns.pixel = std::span(pixelBlock).first(n);
      columns.offset = std::span(offsetBlock).first(n);
      columns.xMm = {xOut + first, n};
      columns.wavelength = {wavelengthOut + first, n};
      columns.wavenumber = {wavenumberOut + first, n};
      if (shiftOut != nullptr) columns.shift = {shiftOut + first, n};
      columns.bandwidthNm = {bandwidthOut + first, n};
      columns.bandwidthCm1 = {bandwidthCm1Out + first, n};
      FillPixelColumns(table, columns, first);
      for (std::size_t k = 0; k < n; ++k) {
        pixelOut[first + k] = static_cast<std::int64_t>(pixelBlock[k]) + 1;  // the CSV numbers pixels from 1
        offsetOut[first + k] = offsetBlock[k];
      }
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }

  py::dict dict;
  for (const PixelColumnInfo& c : kPixelColumns) {
    if (!HasColumn(table, c.column)) continue;
    dict[py::str(c.key.data(), c.key.size())] = arrays[static_cast<std::size_t>(c.column)];
  }
  return dict;
}

}  // namespace sorvane::python
