// Turns the spool file into lines: CR ends a line (one LF after it belongs to the terminator),
// every other LF is dropped, 26 or the physical end ends the file, at most 255 bytes a line.
#pragma once

#include <cstdint>
#include <functional>

#include "spool/short_string.h"
#include "spool/spool_file.h"

namespace lentar::spool {

class LineReader {
 public:
  // `on_read_error` is called when a read within a line failed; it must not return.
  LineReader(SpoolFile& file, std::function<void()> on_read_error)
      : file_(file), on_read_error_(std::move(on_read_error)) {}

  // Primes the look-ahead with the first byte of a freshly opened file.
  void Prime() { NextChar = file_.ReadChar(); }

  // Reads the next line into LineBuffer, consumes its terminator, and sets EndOfSpool when
  // the line begins at the end of the file (the line is then empty and not one of the file).
  void ReadSpoolLine();

  ShortString LineBuffer;
  std::uint8_t CurChar = 0;
  std::uint8_t NextChar = 0;
  bool EndOfSpool = false;

 private:
  void Advance() {
    CurChar = NextChar;
    NextChar = file_.ReadChar();
  }

  SpoolFile& file_;
  std::function<void()> on_read_error_;
};

}  // namespace lentar::spool
