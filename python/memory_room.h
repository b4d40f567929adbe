#pragma once

// How much memory a new allocation can have without swapping or meeting the OOM killer: the
// kernel's MemAvailable, or under a cgroup v2 memory limit (a container's) the room left below
// it when that is less.

#include <cstdint>
#include <string>

namespace sorvane::python {

// Bytes. root is prefixed to /proc/meminfo and /sys/fs/cgroup/memory.{max,current} ("" for the
// machine's own; a test's fixture directory otherwise). Without a readable MemAvailable the
// available physical pages count; a limit that reads "max", or no limit file, is no limit.
std::uint64_t AvailableMemory(const std::string& root = "");

}  // namespace sorvane::python
