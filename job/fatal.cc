/*
 * Stops a job by throwing FatalStop: FatalError puts its prefix before the text and passes it to
 * FatalMessage, which cuts it between UTF-8 characters, so the prefix counts towards
 * kMaxTextLength.
 */
#include "job/fatal.h"

#include <algorithm>

#include "platform/utf8_character.h"

namespace lentar::job {
std::string CutToCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < count && end < text.size(); ++n) {
    // A byte that begins no character counts as one.
    end += std::max<std::size_t>(1, platform::Utf8CharacterLength(text.substr(end)));
  }
  return std::string(text.substr(0, end));
}

void FatalMessage(std::string_view text) {
  throw FatalStop(CutToCharacters(text, kMaxTextLength));
}

void FatalError(std::string_view text) {
  FatalMessage("Chyba: " + std::string(text));
}

}  // namespace lentar::job
