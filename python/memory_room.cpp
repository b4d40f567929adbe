/*
 * Estimates how many bytes a new allocation may take from the kernel's text files below root. The
 * machine's figure comes first, from meminfo or else from sysconf, and a cgroup limit can then
 * only lower it.
 */
#include "python/memory_room.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>

namespace sorvane::python {
namespace {

std::optional<std::uint64_t> MemAvailable(const std::string& root) {
  std::ifstream in(root + "/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib) {
    // Drops the rest of the line, such as the kB unit, so that the next read starts at a key.
    std::getline(in, unit);
    if (key == "MemAvailable:") return kib * 1024;
  }
  return std::nullopt;
}

// The room left under a cgroup v2 memory limit, if there is one.
std::optional<std::uint64_t> CgroupRoom(const std::string& root) {
  std::ifstream maxFile(root + "/sys/fs/cgroup/memory.max");
  std::ifstream currentFile(root + "/sys/fs/cgroup/memory.current");
  std::uint64_t limit = 0;
  std::uint64_t current = 0;
  if (!(maxFile >> limit) || !(currentFile >> current)) return std::nullopt;  // "max": no limit
  // Usage can stand above the limit; the unsigned difference would then wrap round to a huge
  // number, so the room is 0.
  return limit > current ? limit - current : 0;
}

}  // namespace

std::uint64_t AvailableMemory(const std::string& root) {
  std::optional<std::uint64_t> available = MemAvailable(root);
  if (!available) {
    // sysconf reports failure as -1, hence the test for positive values before the casts. It does
    // not look at root.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    available = pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                          : 0;
  }
  if (const auto room = CgroupRoom(root)) available = std::min(*available, *room);
  return *available;
}

}  // namespace sorvane::python
