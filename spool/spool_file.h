// The spool file as a run-time text file in Ctrl-Z mode: read one byte at a time through a
// buffer, a byte 26 counts as the end of the file and is never read past.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/file_io.h"

namespace lentar::spool {

inline constexpr std::uint8_t kCtrlZ = 26;

// An input/output failure found by the end-of-file test, which the host's run-time library
// does not let the agent check: it ends the job through the generic error report.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of an IoError for a failed read with the system's error code `error`.
std::string ReadFailure(int error);

class SpoolFile {
 public:
  explicit SpoolFile(platform::FileIo& io) : io_(io) {}
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Opens `path` for reading from its start. Returns the system's error code, 0 on success.
  int Open(const std::string& path);
  // Closes the file. Returns the system's error code, 0 on success (also when not open).
  int Close();

  // The next byte, moving past it. Returns 26 at the physical end, at a byte 26 (without
  // moving past it) and after a failed read, whose error code is then recorded.
  std::uint8_t ReadChar();
  // The recorded error code (0 if none), cleared by asking.
  int FetchError();
  // True when the next ReadChar would return 26 because the next byte is 26 or none is
  // left. Consumes nothing. Throws IoError when the read it needs fails.
  bool AtEnd();

 private:
  // Makes at least one unread byte available unless the file is at its end. Returns the
  // error code of the read, 0 when none failed.
  int Fill();

  platform::FileIo& io_;
  platform::FileIo::Handle handle_ = -1;
  bool open_ = false;
  bool physical_end_ = false;
  int error_ = 0;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::array<unsigned char, 65536> buffer_{};
};

}  // namespace lentar::spool
