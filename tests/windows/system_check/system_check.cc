// The system layer's files and compression on Windows, checked under Wine by
// Windows.SystemCheck: a directory's entries created, read, appended to, locked, mapped,
// linked, renamed and removed, and what is no regular file refused. Prints each check that
// fails and exits 1 after them.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "system/deflater.h"
#include "system/file.h"

namespace {

using lentar::system::Directory;
using lentar::system::File;
using lentar::system::FileFacts;
using lentar::system::FileKind;
using lentar::system::FileLock;
using lentar::system::Links;
using lentar::system::LockMode;
using lentar::system::MappedFile;

int failures = 0;

void Expect(bool holds, const char* what) {
  if (!holds) {
    std::printf("failed: %s\n", what);
    ++failures;
  }
}

#define EXPECT(condition) Expect((condition), #condition)

std::string ReadAll(File& file) {
  std::string read;
  char buffer[64];
  std::size_t count = 0;
  while (file.Read(buffer, sizeof buffer, count) == 0 && count > 0)
    read.append(buffer, count);
  return read;
}

// A regular file read from its start and at an offset, and mapped.
void CheckReading(const Directory& directory) {
  File read;
  EXPECT(directory.OpenForReading("report.pdf", read) == 0);
  char buffer[16];
  std::size_t count = 0;
  EXPECT(read.ReadAt(5, buffer, sizeof buffer, count) == 0 && std::string(buffer, count) == "1.7");
  // Reading at an offset leaves where Read goes on as it was.
  EXPECT(ReadAll(read) == "%PDF-1.7");
  FileFacts facts;
  EXPECT(read.Facts(facts) == 0);
  EXPECT(facts.kind == FileKind::kRegular && facts.own && facts.size == 8 && facts.links == 1);
  EXPECT(facts.modified_seconds > 1600000000);
  MappedFile mapped;
  EXPECT(MappedFile::Map(read, mapped) == 0 && mapped.data() == "%PDF-1.7");
}

void CheckFiles(const std::string& path) {
  Directory directory;
  EXPECT(Directory::Open(path, Links::kRefuse, directory) == 0);
  File created;
  EXPECT(directory.CreateExclusive("report.pdf", created) == 0);
  EXPECT(created.Write("%PDF-1.7") == 0);
  EXPECT(created.Sync() == 0);
  EXPECT(created.Close() == 0);
  File again;
  EXPECT(directory.CreateExclusive("report.pdf", again) == EEXIST);

  CheckReading(directory);

  // Two appenders both write at the end, also after the file was cut.
  File first;
  File second;
  EXPECT(directory.OpenForAppending("journal", 0660, first) == 0);
  EXPECT(directory.OpenForAppending("journal", 0660, second) == 0);
  EXPECT(first.Write("one\n") == 0 && second.Write("two\n") == 0);
  EXPECT(first.Truncate(4) == 0 && second.Write("three\n") == 0);
  {
    FileLock held(first, LockMode::kExclusive, std::chrono::milliseconds(0));
    EXPECT(held.error() == 0);
    FileLock waited(second, LockMode::kExclusive, std::chrono::milliseconds(50));
    EXPECT(waited.error() == EWOULDBLOCK);
    // The lock keeps no reader from the file's data.
    File reader;
    EXPECT(directory.OpenForReading("journal", reader) == 0 && ReadAll(reader) == "one\nthree\n");
  }
  FileLock after(second, LockMode::kShared, std::chrono::milliseconds(0));
  EXPECT(after.error() == 0);

  Directory month;
  FileFacts facts;
  EXPECT(directory.OpenOrMakeSharedDirectory("2027-01", month) == 0);
  EXPECT(directory.OpenOrMakeSharedDirectory("2027-01", month) == 0);
  EXPECT(directory.OpenOrMakeSharedDirectory("report.pdf", month) == ENOTDIR);
  EXPECT(directory.Link("report.pdf", "copy.pdf") == 0);
  EXPECT(directory.Facts("copy.pdf", facts) == 0 && facts.links == 2);
  EXPECT(directory.Rename("copy.pdf", "renamed.pdf") == 0);
  EXPECT(directory.Touch("renamed.pdf") == 0);
  std::vector<std::string> names;
  EXPECT(directory.List(names) == 0 && names.size() == 4);
  EXPECT(directory.Remove("renamed.pdf") == 0);
  EXPECT(directory.Facts("renamed.pdf", facts) == ENOENT);

  File refused;
  EXPECT(directory.OpenForReading("2027-01", refused) == EISDIR);
  EXPECT(directory.OpenForReading("missing", refused) == ENOENT);
  EXPECT(lentar::system::OpenForReading("NUL", Links::kFollow, refused) == EINVAL);

  first.Close();
  second.Close();
  month = Directory();
  for (const char* name : {"report.pdf", "journal"})
    EXPECT(directory.Remove(name) == 0);
}

void CheckDeflater() {
  lentar::system::Deflater deflater(12);
  const std::string_view compressed = deflater.Compress(std::string(1000, 'a'));
  // A zlib stream, much smaller than what it holds.
  EXPECT(compressed.size() > 2 && compressed.size() < 100 &&
         static_cast<unsigned char>(compressed[0]) == 0x78);
}

}  // namespace

int main() {
  wchar_t temporary[MAX_PATH];
  const std::wstring folder = std::wstring(temporary, ::GetTempPathW(MAX_PATH, temporary)) +
                              L"lentar-system-check-" + std::to_wstring(::GetCurrentProcessId());
  std::string path(folder.size() * 3, '\0');
  path.resize(static_cast<std::size_t>(
      ::WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), path.data(),
                            static_cast<int>(path.size()), nullptr, nullptr)));
  EXPECT(lentar::system::MakeDirectory(path) == 0);
  CheckFiles(path);
  EXPECT(::RemoveDirectoryW((folder + L"\\2027-01").c_str()) && ::RemoveDirectoryW(folder.c_str()));
  CheckDeflater();
  std::printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
