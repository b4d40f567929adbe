#include "cli/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sorvane::cli {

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
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{fd_, POLLOUT, 0};
        if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
      }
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
