/*
 * Blocks in poll, without a timeout, until a descriptor takes output.
 */
#include <poll.h>

#include <cerrno>

#include "cli/wait_writable.h"

namespace sorvane::cli {

bool WaitWritable(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  // An error or hang-up on fd also ends the wait with true, and the repeated write then reports
  // it.
  return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

}  // namespace sorvane::cli
