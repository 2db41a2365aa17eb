#include "archive/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/archive_error.h"
#include "system/process_id.h"
#include "system/sha256.h"
#include "system/termination_deferred.h"

namespace lentar::archive {
namespace {

constexpr std::size_t kChunk = 1 << 16;

std::string Reason(int error) {
  return std::strerror(error);
}

[[noreturn]] void Fail(const std::string& what, int error) {
  throw ArchiveError(what + ": " + Reason(error));
}

// `size` bytes of `file` from `offset` (fewer at its end), or the error.
int ReadAt(system::File& file, std::uint64_t offset, std::size_t size, std::string& bytes) {
  bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    std::size_t count = 0;
    if (const int error = file.ReadAt(offset + done, bytes.data() + done, size - done, count);
        error != 0)
      return error;
    if (count == 0)
      break;
    done += count;
  }
  bytes.resize(done);
  return 0;
}

// Where the journal of `size` bytes ends in whole lines, and the hash of its last whole line
// (kNoPreviousLine for none), read back from its end in growing chunks, at most
// kMaxLineBytes + 1 bytes of it. Returns 0, the error, or EFBIG for a last line longer than
// any that a job writes.
int ReadTail(system::File& file, std::uint64_t size, std::uint64_t& whole, std::string& hash) {
  std::string tail;
  std::uint64_t from = size;
  std::size_t end = std::string::npos;
  std::size_t before = std::string::npos;
  for (std::uint64_t chunk = 4096;; chunk *= 2) {
    end = tail.find_last_of('\n');
    before =
        end == std::string::npos || end == 0 ? std::string::npos : tail.find_last_of('\n', end - 1);
    if (before != std::string::npos || from == 0 || size - from > kMaxLineBytes)
      break;
    const std::uint64_t taken = std::min({chunk, from, kMaxLineBytes + 1 - (size - from)});
    std::string bytes;
    if (const int error = ReadAt(file, from - taken, static_cast<std::size_t>(taken), bytes);
        error != 0)
      return error;
    from -= taken;
    tail.insert(0, bytes);
  }
  // An unfinished line after the last line end is cut off.
  if (end == std::string::npos) {
    whole = 0;
    hash = std::string(kNoPreviousLine);
    return from == 0 ? 0 : EFBIG;
  }
  whole = from + end + 1;
  if (before == std::string::npos && from > 0)
    return EFBIG;
  const std::size_t start = before == std::string::npos ? 0 : before + 1;
  const std::string_view text = tail;
  hash = system::Sha256Of(text.substr(start, end - start));
  return 0;
}

// The size of the journal under its lock: the lines before it were written whole. The
// reading goes on without the lock, so that a reader stopped halfway stops no job.
std::uint64_t WholeSize(const system::File& file, const std::string& path) {
  const system::FileLock lock(file, system::LockMode::kShared, kLockWait);
  system::FileFacts facts;
  if (const int error = file.Facts(facts); error != 0)
    Fail("cannot read the journal " + path, error);
  return facts.size;
}

// A line of the journal as its pieces are read: its text (none for one longer than
// kMaxLineBytes), and the hash that the reader is given with it, when asked for.
struct LineRead {
  std::string text;
  bool overlong = false;
  std::optional<system::Sha256> hash;
};

// Adds to `line` a piece of it, up to its line end or the end of a chunk.
void AddPiece(LineRead& line, std::string_view piece) {
  if (line.hash)
    line.hash->Update(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
  line.overlong = line.overlong || line.text.size() + piece.size() > kMaxLineBytes;
  if (line.overlong)
    line.text.clear();
  else
    line.text.append(piece);
}

// Gives `read` the ended `line` as the journal's next one, and begins the line after it.
void EndLine(LineRead& line, JournalEnd& end, const JournalLineReader& read) {
  ++end.lines;
  read(end.lines, line.overlong ? std::nullopt : std::optional<std::string_view>(line.text),
       line.hash ? line.hash->HexDigest() : std::string());
  line.text.clear();
  line.overlong = false;
}

// Reads the lines of `chunk`, the first one going on from `line` and the last one, unended,
// left in it. Returns whether the line `last` was read.
bool ReadLines(std::string_view chunk, LineRead& line, JournalEnd& end,
               const JournalLineReader& read, std::size_t last) {
  while (!chunk.empty()) {
    const std::size_t newline = chunk.find('\n');
    AddPiece(line, chunk.substr(0, newline));
    if (newline == std::string_view::npos)
      return false;
    EndLine(line, end, read);
    chunk.remove_prefix(newline + 1);
    if (end.lines == last)
      return true;
  }
  return false;
}

}  // namespace

std::string JournalPath(const std::string& directory) {
  return directory + "/" + kJournalName;
}

system::Directory OpenArchive(const std::string& directory, const std::string& failure) {
  system::Directory archive;
  if (const int error = system::Directory::Open(directory, system::Links::kFollow, archive);
      error != 0)
    Fail(failure, error);
  return archive;
}

unsigned SharedWritableMode(const system::Directory& archive) {
  system::FileFacts facts;
  // The owner's, the group's and the others' read and write, where the directory has them.
  return archive.Facts(facts) == 0 ? (facts.mode & 0666U) | 0600U : 0644U;
}

unsigned SharedReadableMode(const system::Directory& archive) {
  system::FileFacts facts;
  return archive.Facts(facts) == 0 ? (facts.mode & 0444U) | 0600U : 0644U;
}

JournalWriter::JournalWriter(std::string directory)
    : directory_(std::move(directory)),
      archive_(OpenArchive(directory_, "cannot write the journal " + JournalPath(directory_))) {
  Open();
}

void JournalWriter::Open() {
  system::File file;
  if (const int error = archive_.OpenForAppending(kJournalName, SharedWritableMode(archive_), file);
      error != 0)
    Fail("cannot write the journal " + JournalPath(directory_), error);
  system::FileFacts facts;
  // A second name of the journal is another user's file, which a job must not cut.
  if (file.Facts(facts) == 0 && facts.links > 1)
    Fail("cannot write the journal " + JournalPath(directory_), EMLINK);
  file_ = std::move(file);
}

void JournalWriter::Lock(std::optional<system::FileLock>& lock) {
  const std::string path = JournalPath(directory_);
  // The wait for the lock is bounded, and a termination signal ends it.
  while (true) {
    lock.emplace(file_, system::LockMode::kExclusive, kLockWait);
    if (lock->error() == EWOULDBLOCK) {
      throw ArchiveError("cannot write the journal " + path + ": another program held its lock " +
                         std::to_string(kLockWait.count()) + " s");
    }
    if (lock->error() != 0)
      Fail("cannot write the journal " + path, lock->error());
    // A journal rotated while the job waited: the one under the name now is the journal.
    system::FileFacts held;
    system::FileFacts named;
    if (const int error = file_.Facts(held); error != 0)
      Fail("cannot write the journal " + path, error);
    if (archive_.Facts(kJournalName, named) == 0 && named.identity == held.identity)
      return;
    lock.reset();
    Open();
  }
}

std::string JournalWriter::AppendLocked(JournalEntry& entry,
                                        const std::function<void(JournalEntry&)>& name_files) {
  const std::string path = JournalPath(directory_);
  const auto check = [&path](int error) {
    if (error != 0)
      Fail("cannot write the journal " + path, error);
  };
  system::FileFacts facts;
  check(file_.Facts(facts));
  std::uint64_t size = facts.size;
  const int tail = ReadTail(file_, size, size, entry.previous);
  if (tail == EFBIG) {
    throw ArchiveError("cannot write the journal " + path +
                       ": its last line is longer than any line of the journal (lentarctl "
                       "archive verify)");
  }
  check(tail);
  if (size != facts.size)
    check(file_.Truncate(size));
  name_files(entry);
  std::string line = JournalLine(entry);
  int error = file_.Write(line + "\n");
  if (error == 0)
    error = file_.Sync();
  if (error != 0) {
    // Neither a part of the line nor the files it would have named stay.
    static_cast<void>(file_.Truncate(size));
    for (const ArchivedFile& file : entry.files)
      static_cast<void>(archive_.Remove(file.path));
    check(error);
  }
  return line;
}

void JournalWriter::Append(JournalEntry entry,
                           const std::function<void(JournalEntry&)>& name_files) {
  std::optional<system::FileLock> lock;
  Lock(lock);
  // A line is written whole or not at all: a termination signal waits until it is on disk.
  const system::TerminationDeferred signals_deferred;
  AppendLocked(entry, name_files);
}

void JournalWriter::Rotate(const std::string& kept, const JournalEntry& mark) {
  const std::string path = JournalPath(directory_);
  const auto check = [&](const std::string& what, int error) {
    if (error != 0)
      Fail("cannot rotate the journal " + path + ": " + what, error);
  };
  std::optional<system::FileLock> lock;
  Lock(lock);
  const system::TerminationDeferred signals_deferred;
  system::FileFacts facts;
  check(kept, archive_.Facts(kept, facts) == ENOENT ? 0 : EEXIST);
  // The new journal is made whole under a name of its own, then takes the journal's name in
  // one step, the old one taking the new one's: a file system that cannot is found before
  // the journal is ended.
  const std::string part = ".lentar-journal-" + std::to_string(system::ProcessId());
  const std::string probe = part + "-probe";
  for (const std::string& name : {part, probe}) {
    static_cast<void>(archive_.Remove(name));
    system::File made;
    check(name, archive_.CreateExclusive(name, made));
  }
  const int exchanged = archive_.Exchange(part, probe);
  static_cast<void>(archive_.Remove(probe));
  system::File next;
  const int opened = exchanged != 0 ? exchanged : archive_.OpenForAppending(part, 0600, next);
  if (opened != 0)
    static_cast<void>(archive_.Remove(part));
  check(part, opened);
  JournalEntry last = mark;
  last.continued_in = kJournalName;
  const std::string last_line = AppendLocked(last, [](JournalEntry&) {});
  JournalEntry first = mark;
  first.continues = kept;
  first.previous = system::Sha256Of(last_line);
  int error = next.Write(JournalLine(first) + "\n");
  if (error == 0)
    error = next.Sync();
  if (error == 0)
    error = archive_.SetMode(part, SharedWritableMode(archive_));
  if (error == 0)
    error = archive_.Exchange(part, kJournalName);
  if (error != 0) {
    static_cast<void>(archive_.Remove(part));
    check(part, error);
  }
  // The old journal, under the new one's name now, is kept.
  check(kept, archive_.Link(part, kept));
  static_cast<void>(archive_.Remove(part));
}

JournalEnd ReadJournal(const std::string& directory, bool hashes, const JournalLineReader& read) {
  return ReadJournalFile(directory, kJournalName, hashes, read, 0);
}

JournalEnd ReadJournalFile(const std::string& directory, const std::string& name, bool hashes,
                           const JournalLineReader& read, std::size_t last) {
  const std::string path = directory + "/" + name;
  const system::Directory archive = OpenArchive(directory, "cannot read the journal " + path);
  system::File file;
  JournalEnd end;
  if (const int error = archive.OpenForReading(name, file); error != 0) {
    if (error == ENOENT)
      return end;
    Fail("cannot read the journal " + path, error);
  }
  const std::uint64_t size = WholeSize(file, path);
  LineRead line;
  if (hashes)
    line.hash.emplace();
  std::string chunk;
  for (std::uint64_t offset = 0; offset < size; offset += chunk.size()) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - offset));
    if (const int error = ReadAt(file, offset, wanted, chunk); error != 0)
      Fail("cannot read the journal " + path, error);
    if (chunk.empty())
      break;
    if (ReadLines(chunk, line, end, read, last))
      return end;
  }
  end.unfinished_line = !line.text.empty() || line.overlong;
  return end;
}

}  // namespace lentar::archive
