// Turns the spool file into lines: CR ends a line (one LF after it belongs to the terminator),
// every other LF is dropped, 26 or the physical end ends the file, at most 255 bytes a line.
#pragma once

#include <cstdint>
#include <functional>

#include "spool/short_string.h"
#include "spool/spool_file.h"

namespace lentar::spool {

// The line read and the look-ahead, under the names by which the host's behaviour describes
// them; owned by the job and lent to the reader.
struct LineState {
  ShortString LineBuffer;     // the current line, without its terminator
  std::uint8_t NextChar = 0;  // the byte after the last one read
  bool EndOfSpool = false;    // the current line began at the end of the file
};

class LineReader {
 public:
  // Reads `file` into `line`, which stays the caller's. `on_read_error` is called when a read
  // within a line failed; it must not return.
  LineReader(SpoolFile& file, LineState& line, std::function<void()> on_read_error)
      : file_(file), line_(line), on_read_error_(std::move(on_read_error)) {}

  // Primes the look-ahead with the first byte of a freshly opened file.
  void Prime() { line_.NextChar = file_.ReadChar(); }

  // Reads the next line into LineBuffer, consumes its terminator, and sets EndOfSpool when
  // the line begins at the end of the file (the line is then empty and not one of the file).
  void ReadSpoolLine();

 private:
  void Advance() {
    current_ = line_.NextChar;
    line_.NextChar = file_.ReadChar();
  }

  SpoolFile& file_;
  LineState& line_;
  std::function<void()> on_read_error_;
  std::uint8_t current_ = 0;  // the byte being read
};

}  // namespace lentar::spool
