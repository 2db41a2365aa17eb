// The header of the spool file: the lines beginning with a full stop at the start of every
// copy, ".ti" giving the copies and ".po" the page offset.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "spool/line_reader.h"
#include "spool/short_string.h"

namespace lentar::job {

// Reads the header lines of a freshly primed file, handing each to `take`; `line` holds the
// first line after them when it returns.
void ReadHeaderLines(spool::LineReader& reader, const spool::LineState& line,
                     const std::function<void(const spool::ShortString& header)>& take);

// The value of the header line `header` when it begins with `key` (".ti", ".po"): the
// number that follows, converted leniently; nullopt for a line of another key.
std::optional<std::int32_t> HeaderValue(const spool::ShortString& header, std::string_view key);

// The count of copies that the header lines ask for, one line after another: `count` takes
// the value of a ".ti" line while it is 0.
void TakeCopies(const spool::ShortString& header, std::int32_t& count);

// The count of copies that the header of the file at `path` asks for (that of its first
// ".ti" line other than 0; 0 for none), read without a word: nullopt when the file cannot be
// opened or read. JobCopies makes the copies of it.
std::optional<std::int32_t> ReadHeaderCopies(platform::FileIo& io, const std::string& path);

}  // namespace lentar::job
