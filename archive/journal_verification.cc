#include "archive/journal_verification.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "archive/journal.h"
#include "archive/sha256.h"
#include "backends/files/stale_parts.h"
#include "system/posix/unique_fd.h"

namespace lentar::archive {
namespace {

namespace fs = std::filesystem;

std::string Line(std::size_t index) {
  return "line " + std::to_string(index + 1);
}

// The chain's faults: each line must name the hash of the one before it.
void CheckChain(const std::vector<std::string>& lines,
                const std::vector<std::optional<JournalEntry>>& entries,
                std::vector<std::string>& problems) {
  std::vector<std::string> hashes;
  for (const std::string& line : lines)
    hashes.push_back(Sha256Of(line));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!entries[i]) {
      problems.push_back(Line(i) + " is not a line of the journal: it was changed");
      continue;
    }
    const std::string& previous = entries[i]->previous;
    if (previous == (i == 0 ? std::string(kNoPreviousLine) : hashes[i - 1]))
      continue;
    // A line written after an earlier one: the lines between were inserted.
    std::size_t after = i;
    for (std::size_t j = i >= 1 ? i - 1 : 0; j-- > 0;) {
      if (hashes[j] == previous) {
        after = j;
        break;
      }
    }
    if (after < i) {
      const std::string inserted =
          after + 2 == i ? Line(after + 1)
                         : "lines " + std::to_string(after + 2) + " to " + std::to_string(i);
      problems.push_back(inserted + (after + 2 == i ? " was" : " were") + " inserted: " + Line(i) +
                         " was written after " + Line(after));
    } else if (i == 0) {
      problems.push_back(
          "line 1 was not written first: lines were removed before it, or it was changed");
    } else {
      problems.push_back(Line(i) + " was not written after " + Line(i - 1) + ": " + Line(i - 1) +
                         " was changed, or lines were removed between them");
    }
  }
}

}  // namespace

std::optional<std::string> FileSha256(const std::string& path) {
  const system::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd)
    return std::nullopt;
  Sha256 hash;
  unsigned char buffer[1 << 16];
  while (true) {
    const ssize_t count = ::read(fd.fd(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return std::nullopt;
    if (count == 0)
      break;
    hash.Update(buffer, static_cast<std::size_t>(count));
  }
  return hash.HexDigest();
}

std::vector<std::optional<JournalEntry>> ReadEntries(const std::string& directory) {
  std::vector<std::optional<JournalEntry>> entries;
  ReadJournal(directory, [&](const JournalText& text) {
    for (const std::string& line : text.lines)
      entries.push_back(ParseJournalLine(line));
  });
  return entries;
}

Verification VerifyArchive(const std::string& directory) {
  Verification verification;
  ReadJournal(directory, [&](const JournalText& text) {
    std::vector<std::optional<JournalEntry>> entries;
    for (const std::string& line : text.lines)
      entries.push_back(ParseJournalLine(line));
    verification.lines = static_cast<int>(text.lines.size());
    CheckChain(text.lines, entries, verification.problems);
    if (text.unfinished_line) {
      verification.notes.push_back(
          "the journal ends in an unfinished line, of a job killed while writing it; the next "
          "job removes it");
    }
    // Each file once, with the first line that names it.
    std::map<std::string, std::size_t> named;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i])
        continue;
      for (const ArchivedFile& file : entries[i]->files) {
        if (!named.emplace(file.path, i).second)
          continue;
        const auto hash = FileSha256(directory + "/" + file.path);
        if (!hash)
          verification.problems.push_back(file.path + " (" + Line(i) + ") is missing");
        else if (*hash != file.sha256)
          verification.problems.push_back(file.path + " (" + Line(i) + ") was changed");
      }
    }
    verification.files = static_cast<int>(named.size());
    std::error_code error;
    std::set<std::string> unnamed;
    for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      const std::string path = it->path().lexically_relative(directory).string();
      if (it->is_directory() || path == kJournalName ||
          name.starts_with(backends::files::kPartPrefix))
        continue;
      if (named.count(path) == 0)
        unnamed.insert(path);
    }
    for (const std::string& path : unnamed)
      verification.problems.push_back(path + " is in no line of the journal: it was inserted");
  });
  return verification;
}

}  // namespace lentar::archive
