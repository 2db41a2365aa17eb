/*
 * Fits file names into a directory's limit by cutting the stem, counted in bytes but cut between
 * UTF-8 characters.
 */
#include "backends/files/file_names.h"

#include <limits.h>
#include <unistd.h>

namespace lentar::backends::files {

std::size_t NameLimitOf(const std::string& directory) {
  const long limit = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::string StemWithin(std::string_view stem, std::size_t suffix_length, std::size_t limit) {
  std::size_t length = limit > suffix_length ? limit - suffix_length : 0;
  if (stem.size() <= length)
    return std::string(stem);
  // A UTF-8 character's continuation bytes are 10xxxxxx: the cut goes before its first.
  while (length > 0 && (static_cast<unsigned char>(stem[length]) & 0xC0) == 0x80)
    --length;
  // No whole character fits, so the first is kept even beyond the room: limit 12 and suffix 15
  // leave 0, and "éa" still gives the two bytes of "é".
  if (length == 0) {
    length = 1;
    while (length < stem.size() && (static_cast<unsigned char>(stem[length]) & 0xC0) == 0x80)
      ++length;
  }
  return std::string(stem.substr(0, length));
}

}  // namespace lentar::backends::files
