#include "archive/journal_verification.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include "archive/archived_files.h"
#include "archive/journal.h"
#include "backends/files/stale_parts.h"

namespace lentar::archive {
namespace {

constexpr std::size_t kSealDigits = 20;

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

// A file that a line names, with the first line that names it.
struct NamedFile {
  std::size_t line;
  std::string sha256;
};

// The files that the lines name: those that are missing or not what the line says go to
// `problems`.
void CheckFiles(const system::Directory& archive, const std::map<std::string, NamedFile>& named,
                std::vector<std::string>& problems) {
  for (const auto& [path, file] : named) {
    std::string hash;
    const int error = ArchivedFileSha256(archive, path, hash);
    if (error == ENOENT)
      problems.emplace_back(path + " (" + Line(file.line) + ") is missing");
    else if (error != 0)
      problems.emplace_back(path + " (" + Line(file.line) +
                            ") cannot be read: " + std::strerror(error));
    else if (hash != file.sha256)
      problems.emplace_back(path + " (" + Line(file.line) + ") was changed");
  }
}

// The entries of the archive below `directory` (`prefix` its path from the archive's),
// but the directories, into `found`; never through a link.
void ListArchive(const system::Directory& directory, const std::string& prefix,
                 std::set<std::string>& found) {
  std::vector<std::string> names;
  if (directory.List(names) != 0)
    return;
  for (const std::string& name : names) {
    system::FileFacts facts;
    if (directory.Facts(name, facts) != 0)
      continue;
    system::Directory inner;
    if (facts.kind == system::FileKind::kDirectory && directory.OpenDirectory(name, inner) == 0)
      ListArchive(inner, prefix + name + "/", found);
    else if (facts.kind != system::FileKind::kDirectory)
      found.insert(prefix + name);
  }
}

// The digits of the local time that `text` begins with, "2026-05-13T09:30:12+02:00" (a
// line's) or "2026-05-13_093012_NAME.pdf" (a copy's name), as "20260513093012"; empty for a
// text of another form.
std::string TimeDigits(std::string_view text, std::size_t length) {
  std::string digits;
  for (const char c : text.substr(0, length)) {
    if (c >= '0' && c <= '9')
      digits += c;
  }
  return digits.size() == 14 ? digits : "";
}

// Where lines were removed from the journal: before the line `before` (its name, "line 5"),
// after a line of the time `from` (empty for the journal's beginning), before one of `to`.
struct Removal {
  std::string before;
  std::string from;
  std::string to;
};

// The files of the archive that no line names, but the journal and the temporary files of
// the jobs being written, to `problems`: a copy of a time when lines were removed is told
// as one whose line was removed, any other as inserted.
void FindUnnamed(const std::set<std::string>& found, const std::map<std::string, NamedFile>& named,
                 const std::vector<Removal>& removals, std::vector<std::string>& problems) {
  for (const std::string& path : found) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (path == kJournalName || name.starts_with(backends::files::kPartPrefix) ||
        named.contains(path))
      continue;
    const std::string time = TimeDigits(name, 17);
    const auto removal = std::find_if(removals.begin(), removals.end(), [&](const Removal& r) {
      return !time.empty() && r.from <= time && time <= r.to;
    });
    if (removal != removals.end())
      problems.emplace_back(path + " is in no line of the journal: its line, before " +
                            removal->before + ", was removed");
    else
      problems.emplace_back(path + " is in no line of the journal: it was inserted");
  }
}

// The line and the hash that `seal` stands for.
std::pair<std::size_t, std::string> ParseSeal(const std::string& seal) {
  const std::size_t dash = seal.find('-');
  std::size_t line = 0;
  const char* end = seal.data() + (dash == std::string::npos ? seal.size() : dash);
  const auto parsed = std::from_chars(seal.data(), end, line);
  const std::string hash = dash == std::string::npos ? "" : seal.substr(dash + 1);
  if (parsed.ec != std::errc() || parsed.ptr != end || hash.size() != kSealDigits ||
      hash.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw std::invalid_argument(
        "not a seal of the journal (LINE-HASH, as archive seal gives it): " + seal);
  return {line, hash};
}

}  // namespace

std::string Seal(std::size_t line, const std::string& hash) {
  return std::to_string(line) + "-" + hash.substr(0, kSealDigits);
}

void ForEachEntry(const std::string& directory,
                  const std::function<void(std::size_t, const std::optional<JournalEntry>&)>& read,
                  std::size_t last) {
  ReadJournalFile(
      directory, kJournalName, false,
      [&](std::size_t number, std::optional<std::string_view> line, const std::string&) {
        read(number, line ? ParseJournalLine(*line) : std::nullopt);
      },
      last);
}

std::vector<std::optional<JournalEntry>> ReadEntries(const std::string& directory) {
  std::vector<std::optional<JournalEntry>> entries;
  ForEachEntry(directory, [&](std::size_t, const std::optional<JournalEntry>& entry) {
    entries.push_back(entry);
  });
  return entries;
}

namespace {

// The most journals that a chain of rotations is followed back through.
constexpr int kMaxRotations = 1000;

// A verification as it walks the journals of the chain, the oldest first.
struct ChainWalk {
  const std::string& directory;
  const system::Directory& archive;
  Verification& verification;
  std::vector<std::string> hashes;  // of every line, the oldest journal's first
  std::map<std::string, NamedFile> named;
  std::set<std::string> journals;  // the names of the journals of the chain
  std::vector<Removal> removals;
};

void VerifyJournal(ChainWalk& walk, const std::string& name, int depth);

// The entry of the first line of the journal `name`; nullopt for none, or for a line that is
// no entry.
std::optional<JournalEntry> FirstEntry(const ChainWalk& walk, const std::string& name) {
  std::optional<JournalEntry> first;
  ReadJournalFile(
      walk.directory, name, false,
      [&](std::size_t number, std::optional<std::string_view> line, const std::string&) {
        if (number == 1 && line)
          first = ParseJournalLine(*line);
      },
      1);
  return first;
}

// Verifies the journal that `first`, a journal's first entry, continues, where it continues
// one (`label` beginning its problems). Returns the hash that the first line names: the last
// line's of the chain before it, or kNoPreviousLine.
std::string VerifyContinued(ChainWalk& walk, const std::string& label,
                            const std::optional<JournalEntry>& first, int depth) {
  std::string before(kNoPreviousLine);
  if (!first || first->continues.empty())
    return before;
  std::vector<std::string>& problems = walk.verification.problems;
  system::FileFacts facts;
  if (walk.journals.contains(first->continues) || depth >= kMaxRotations)
    problems.emplace_back(label + "line 1 continues " + first->continues + " again");
  else if (walk.archive.Facts(first->continues, facts) != 0)
    problems.emplace_back(label + "line 1 continues the journal " + first->continues +
                          ", which is missing");
  else
    VerifyJournal(walk, first->continues, depth + 1);
  if (!walk.hashes.empty())
    before = walk.hashes.back();
  return before;
}

// A journal of the chain as its lines are judged.
struct JournalJudged {
  std::string label;                // what its problems begin with
  std::string before;               // the hash that its first line names
  std::vector<std::string> hashes;  // of its lines
  std::string last_time;            // of the line before
};

// Judges the line `number` of `journal`: one that is no entry, or that names not the hash of
// the line before it, is a problem (with the lines removed there); the files it names are
// noted.
void JudgeLine(ChainWalk& walk, JournalJudged& journal, std::size_t number,
               std::optional<std::string_view> line, const std::string& hash) {
  std::vector<std::string>& problems = walk.verification.problems;
  const std::size_t i = number - 1;
  journal.hashes.push_back(hash);
  walk.hashes.push_back(hash);
  const auto entry = line ? ParseJournalLine(*line) : std::nullopt;
  if (!entry) {
    problems.emplace_back(journal.label + Line(i) +
                          " is not a line of the journal: it was changed");
    journal.last_time.clear();
    return;
  }
  const std::string time = TimeDigits(entry->time, 19);
  if (entry->previous != (i == 0 ? journal.before : journal.hashes[i - 1])) {
    const std::string broken = BrokenLink(journal.hashes, i, entry->previous);
    problems.emplace_back(journal.label + broken);
    if (broken.find("inserted") == std::string::npos)
      walk.removals.push_back({journal.label + Line(i), i == 0 ? "" : journal.last_time, time});
  }
  journal.last_time = time;
  for (const ArchivedFile& file : entry->files)
    walk.named.emplace(file.path, NamedFile{walk.hashes.size() - 1, file.sha256});
}

// Verifies the journal `name` of the chain, after the journals that it continues.
void VerifyJournal(ChainWalk& walk, const std::string& name, int depth) {
  walk.journals.insert(name);
  // The problems of a rotated journal name it.
  JournalJudged journal{name == kJournalName ? "" : name + ": ", "", {}, ""};
  journal.before = VerifyContinued(walk, journal.label, FirstEntry(walk, name), depth);
  const JournalEnd end = ReadJournalFile(
      walk.directory, name, true,
      [&](std::size_t number, std::optional<std::string_view> line, const std::string& hash) {
        JudgeLine(walk, journal, number, line, hash);
      },
      0);
  if (end.unfinished_line) {
    walk.verification.notes.emplace_back(
        journal.label +
        "the journal ends in an unfinished line, of a job killed while writing it; the next "
        "job removes it");
  }
}

}  // namespace

Verification VerifyArchive(const std::string& directory, const std::optional<std::string>& seal) {
  const auto sealed = seal ? std::optional(ParseSeal(*seal)) : std::nullopt;
  const system::Directory archive = OpenArchive(directory, "cannot read the archive " + directory);
  // The files are listed before the journal is read: a file named meanwhile has its line
  // among those the journal has whole when its reading begins.
  std::set<std::string> found;
  ListArchive(archive, "", found);
  Verification verification;
  ChainWalk walk{directory, archive, verification, {}, {}, {}, {}};
  VerifyJournal(walk, kJournalName, 0);
  const std::vector<std::string>& hashes = walk.hashes;
  verification.lines = static_cast<int>(hashes.size());
  CheckFiles(archive, walk.named, verification.problems);
  verification.files = static_cast<int>(walk.named.size());
  for (const std::string& journal : walk.journals)
    found.erase(journal);
  FindUnnamed(found, walk.named, walk.removals, verification.problems);
  verification.seal =
      Seal(hashes.size(), hashes.empty() ? std::string(kNoPreviousLine) : hashes.back());
  if (sealed) {
    const auto& [line, hash] = *sealed;
    if (line > hashes.size())
      verification.problems.emplace_back(
          "the seal " + *seal + " names line " + std::to_string(line) + ", but the journal has " +
          std::to_string(hashes.size()) + " lines: lines were removed since it was made");
    else if ((line == 0 ? std::string(kNoPreviousLine) : hashes[line - 1]).substr(0, kSealDigits) !=
             hash)
      verification.problems.emplace_back(
          "the seal " + *seal + " does not match " +
          (line == 0 ? std::string("the journal's beginning") : Line(line - 1)) +
          ": the journal up to it was changed since it was made");
  }
  return verification;
}

}  // namespace lentar::archive
