// The names of the files that the printers make, within the file system's limit on names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lentar::backends::files {

// The room for the number of a file name "STEM-N...": a '-' and the ten digits of the
// largest number a document can take.
inline constexpr std::size_t kNumberRoom = 11;

// The longest file name that the file system of `directory` takes, in bytes: what the system
// says for the directory, else NAME_MAX.
std::size_t NameLimitOf(const std::string& directory);

// `stem`, cut where it is longer than leaves `suffix_length` bytes within `limit`, never in
// the middle of a UTF-8 character and never to nothing, so that every name STEM + a suffix
// of up to that length fits.
std::string StemWithin(std::string_view stem, std::size_t suffix_length, std::size_t limit);

}  // namespace lentar::backends::files
