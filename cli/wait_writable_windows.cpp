#include "cli/wait_writable.h"

namespace sorvane::cli {

// The C runtime's descriptors block; one that refuses a write has failed for good.
bool WaitWritable(int /*fd*/) { return false; }

}  // namespace sorvane::cli
