#include "spool/line_reader.h"

namespace lentar::spool {

namespace {
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCr = 13;
}  // namespace

void LineReader::ReadSpoolLine() {
  line_.LineBuffer.Clear();
  Advance();
  line_.EndOfSpool = current_ == kCtrlZ;
  while (current_ != kCr && current_ != kCtrlZ) {
    if (current_ != kLf)
      line_.LineBuffer.Append(current_);
    Advance();
  }
  // A file written to while it is read (cut short, rewritten, appended to) is a read error
  // too. Found by the read after a terminator's LF or by the end-of-file test, it stays
  // recorded until the next line.
  if (file_.FetchError() != 0 || file_.Changed())
    on_read_error_();
  // The one LF that follows a CR belongs to the terminator. The read after it is checked by
  // the run-time library, not by the agent: its failure is an unreported input/output error.
  if (line_.NextChar == kLf) {
    Advance();
    if (const int error = file_.FetchError(); error != 0)
      throw IoError(ReadFailure(error));
  }
}

}  // namespace lentar::spool
