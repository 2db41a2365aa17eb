// The spool file as a run-time text file in Ctrl-Z mode: read one byte at a time through a
// buffer, a byte 26 counts as the end of the file and is never read past.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// What Open returns when the path names another file than the one it opened first: the host
// may write a new report under the same name while the job prints.
inline constexpr int kFileReplaced = -1;

// The text of an IoError for a failed read with the system's error code `error`.
std::string ReadFailure(int error);

class SpoolFile {
 public:
  explicit SpoolFile(platform::FileIo& io) : io_(io) {}
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Opens `path` for reading from its start. Returns the system's error code, 0 on success.
  // The file opened first is the one every later Open must find there: another one is not
  // opened, and kFileReplaced returned. One whose size or times are no longer those the
  // first Open found is opened, and reads as Changed.
  int Open(const std::string& path);

  // What `path` names now, against the file that Open opened first.
  enum class Standing {
    kAsFirstFound,  // that file, with the size and times it had then
    kChanged,       // that file, written to since (rewritten in place, cut short, appended to)
    kElsewhere,     // another file, or none
  };
  Standing StandingAt(const std::string& path);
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
  // True once the file is found to be no longer as the first Open found it: its data ended
  // before the size it had then, or its size or its times differ after a read or at a later
  // Open (it was cut short, rewritten in place or appended to while the job printed it).
  // Nothing read since it was last found unchanged is given out: ReadChar and AtEnd then
  // behave as at the end of the file.
  bool Changed() const { return changed_; }

  // How many bytes ReadChar has moved past since Open.
  std::uint64_t Position() const { return bytes_read_ - (len_ - pos_); }
  // Moves past the next `count` bytes without looking at them, to go on from a Position that
  // an earlier reading of the file reached. Returns the error code of a read that failed, 0
  // otherwise; a file that ends before is at its end, and Changed when it was cut short.
  int Skip(std::uint64_t count);

 private:
  // Makes at least one unread byte available unless the file is at its end. Returns the
  // error code of the read, 0 when none failed.
  int Fill();
  // Whether `status`, of the file opened first, shows it written to since it was first found.
  bool WrittenSince(const platform::FileStatus& status);

  platform::FileIo& io_;
  platform::FileIo::Handle handle_ = -1;
  bool open_ = false;
  bool physical_end_ = false;
  bool changed_ = false;
  int error_ = 0;
  std::string path_;
  std::optional<platform::FileStatus> first_;  // of the file opened first, when it was opened
  std::uint64_t bytes_read_ = 0;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::array<unsigned char, 65536> buffer_{};
};

}  // namespace lentar::spool
