#pragma once

// Standard output, written in large pieces.
//
// A command appends its text to buffer(); only a table calls Flush() on the way, when the
// buffer has grown past kChunk, so a table of any length streams in constant memory. Every
// check of the input is done before anything is appended, so nothing is written before an
// error. The first failed write (a full disk, a closed pipe with SIGPIPE ignored) is kept and
// nothing more is written.

#include <cstddef>
#include <string>

namespace sorvane::cli {

class Output {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  explicit Output(int fd);

  std::string& buffer() { return buffer_; }
  // Writes the buffer when it holds kChunk bytes or more.
  void FlushIfFull() {
    if (buffer_.size() >= kChunk) Flush();
  }
  void Flush();
  // Flushes; false when any write failed, with error() saying why.
  bool Finish();
  const std::string& error() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  std::string error_;
};

}  // namespace sorvane::cli
