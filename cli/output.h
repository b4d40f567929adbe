#pragma once

// Standard output, written in large pieces.
//
// A command appends its text to buffer(); only a table calls FlushIfFull() on the way, when the
// buffer has grown past kChunk, so a table of any length streams in constant memory. Every
// check of the input is done before anything is appended, so nothing is written before an
// error. The first failed write (a full disk, a closed pipe with SIGPIPE ignored) is kept,
// nothing more is written, and FlushIfFull() returns false from then on: a table stops at its
// next row instead of computing the rest for nobody.
//
// A write that takes part of a piece is continued from where it stopped; a descriptor left
// non-blocking by whoever started the program is waited on until it takes more.

#include <cstddef>
#include <string>

namespace sorvane::cli {

class Output {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  enum class Failure {
    kNone,
    kBrokenPipe,  // the reader closed its end: it chose to stop, nothing to report
    kWriteError,  // anything else; error() says what
  };

  explicit Output(int fd);

  std::string& buffer() { return buffer_; }
  // Writes the buffer when it holds kChunk bytes or more; false once any write has failed, when
  // the caller stops producing.
  [[nodiscard]] bool FlushIfFull() {
    if (buffer_.size() >= kChunk) Flush();
    return failure_ == Failure::kNone;
  }
  void Flush();
  // Flushes; false when any write failed, with failure() and error() saying why.
  bool Finish();
  Failure failure() const { return failure_; }
  const std::string& error() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  Failure failure_ = Failure::kNone;
  std::string error_;
};

}  // namespace sorvane::cli
