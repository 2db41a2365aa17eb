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

// Why the line `i` does not name the hash of the line before it, `previous` being the hash
// it names: lines inserted before it, when it names an earlier line's; else a line changed
// or lines removed.
std::string BrokenLink(const std::vector<std::string>& hashes, std::size_t i,
                       const std::string& previous) {
  for (std::size_t j = i >= 1 ? i - 1 : 0; j-- > 0;) {
    if (hashes[j] != previous)
      continue;
    if (j + 2 == i)
      return Line(j + 1) + " was inserted: " + Line(i) + " was written after " + Line(j);
    return "lines " + std::to_string(j + 2) + " to " + std::to_string(i) +
           " were inserted: " + Line(i) + " was written after " + Line(j);
  }
  if (i == 0)
    return "line 1 was not written first: lines were removed before it, or it was changed";
  return Line(i) + " was not written after " + Line(i - 1) + ": " + Line(i - 1) +
         " was changed, or lines were removed between them";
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
      problems.emplace_back(Line(i) + " is not a line of the journal: it was changed");
      continue;
    }
    const std::string& previous = entries[i]->previous;
    if (previous != (i == 0 ? std::string(kNoPreviousLine) : hashes[i - 1]))
      problems.emplace_back(BrokenLink(hashes, i, previous));
  }
}

// The files that the lines name, each once with the first line that names it: those that
// are missing or not what the line says go to `problems`.
std::map<std::string, std::size_t> CheckFiles(
    const std::string& directory, const std::vector<std::optional<JournalEntry>>& entries,
    std::vector<std::string>& problems) {
  std::map<std::string, std::size_t> named;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i])
      continue;
    for (const ArchivedFile& file : entries[i]->files) {
      if (!named.emplace(file.path, i).second)
        continue;
      const auto hash = FileSha256(directory + "/" + file.path);
      if (!hash)
        problems.emplace_back(file.path + " (" + Line(i) + ") is missing");
      else if (*hash != file.sha256)
        problems.emplace_back(file.path + " (" + Line(i) + ") was changed");
    }
  }
  return named;
}

// The files of the archive that no line names, but the journal and the temporary files of
// the jobs being written, to `problems`.
void FindUnnamed(const std::string& directory, const std::map<std::string, std::size_t>& named,
                 std::vector<std::string>& problems) {
  std::error_code error;
  std::set<std::string> unnamed;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string path = it->path().lexically_relative(directory).string();
    if (!it->is_directory() && path != kJournalName &&
        !name.starts_with(backends::files::kPartPrefix) && !named.contains(path)) {
      unnamed.insert(path);
    }
  }
  for (const std::string& path : unnamed)
    problems.emplace_back(path + " is in no line of the journal: it was inserted");
}

// The entries of the journal's lines, in their order; nullopt for a line that is none.
std::vector<std::optional<JournalEntry>> ParsedLines(const JournalText& text) {
  std::vector<std::optional<JournalEntry>> entries;
  entries.reserve(text.lines.size());
  for (const std::string& line : text.lines)
    entries.push_back(ParseJournalLine(line));
  return entries;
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
  ReadJournal(directory, [&](const JournalText& text) { entries = ParsedLines(text); });
  return entries;
}

Verification VerifyArchive(const std::string& directory) {
  Verification verification;
  ReadJournal(directory, [&](const JournalText& text) {
    const std::vector<std::optional<JournalEntry>> entries = ParsedLines(text);
    verification.lines = static_cast<int>(text.lines.size());
    CheckChain(text.lines, entries, verification.problems);
    if (text.unfinished_line) {
      verification.notes.emplace_back(
          "the journal ends in an unfinished line, of a job killed while writing it; the next "
          "job removes it");
    }
    const auto named = CheckFiles(directory, entries, verification.problems);
    verification.files = static_cast<int>(named.size());
    FindUnnamed(directory, named, verification.problems);
  });
  return verification;
}

}  // namespace lentar::archive
