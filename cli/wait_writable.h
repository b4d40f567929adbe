#pragma once

// Waiting for a descriptor that refused a write for now (a non-blocking one left so by whoever
// started the program) to take more; one implementation per system, chosen by the build.

namespace sorvane::cli {

// True once fd may take more (or the wait was interrupted, to try again); false when it cannot
// be waited on, which makes the failed write final.
bool WaitWritable(int fd);

}  // namespace sorvane::cli
