#include "spool/line_reader.h"

namespace lentar::spool {

namespace {
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCr = 13;
}  // namespace

void LineReader::ReadSpoolLine() {
  LineBuffer.Clear();
  Advance();
  EndOfSpool = CurChar == kCtrlZ;
  while (CurChar != kCr && CurChar != kCtrlZ) {
    if (CurChar != kLf)
      LineBuffer.Append(CurChar);
    Advance();
  }
  if (file_.FetchError() != 0)
    on_read_error_();
  // The one LF that follows a CR belongs to the terminator. The read after it is checked by
  // the run-time library, not by the agent: its failure is an unreported input/output error.
  if (NextChar == kLf) {
    Advance();
    if (const int error = file_.FetchError(); error != 0)
      throw IoError(ReadFailure(error));
  }
}

}  // namespace lentar::spool
