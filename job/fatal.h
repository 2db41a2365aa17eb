// The agent's own failures: each is reported once in a message box and stops the job, with
// the exit code of a finished job. They travel as one exception type to the program entry,
// so that an open document is ended normally and every resource is released on the way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lentar::job {

// Kept texts are cut to this many characters.
inline constexpr std::size_t kMaxTextLength = 255;

class FatalStop {
 public:
  explicit FatalStop(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// The first `count` characters of the UTF-8 text `text`, never cutting a character in two.
// A byte that does not belong to a well-formed character counts as one character.
std::string CutToCharacters(std::string_view text, std::size_t count);

// Stops the job with the message box `text`, cut to 255 characters.
[[noreturn]] void FatalMessage(std::string_view text);
// Stops the job with "Chyba: " followed by `text`, the whole cut to 255 characters.
[[noreturn]] void FatalError(std::string_view text);

}  // namespace lentar::job
