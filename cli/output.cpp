/*
 * Collects output in a string and writes it to a descriptor, remembering the first failure so that
 * later flushes only empty the buffer.
 */
#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/wait_writable.h"

namespace sorvane::cli {

// The extra 4096 bytes leave room for the row that crosses kChunk without a new allocation.
Output::Output(int fd) : fd_(fd) { buffer_.reserve(kChunk + 4096); }

void Output::Flush() {
  if (failure_ != Failure::kNone) {
    buffer_.clear();
    return;
  }
  const char* p = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full non-blocking descriptor is no failure yet: after a successful wait the same bytes
      // are tried again.
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable(fd_)) continue;
      failure_ = errno == EPIPE ? Failure::kBrokenPipe : Failure::kWriteError;
      error_ = std::strerror(errno);
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

bool Output::Finish() {
  Flush();
  return failure_ == Failure::kNone;
}

}  // namespace sorvane::cli
