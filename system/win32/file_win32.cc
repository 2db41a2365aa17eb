// Through the system's handles, over UTF-16 paths. A directory's entries are reached by the
// path that the system gives for the directory's open handle, so that renaming or replacing
// the path it was opened by does not move them; a name that must not be followed is opened
// as the reparse point (symbolic link, junction) that it may be, and refused as one.
//
// Every file is written at its end: those created here are written from their start, the
// appended ones by every process that appends (as the POSIX version's O_APPEND). A lock is
// of one byte far beyond any file's data, since Windows locks keep others from reading and
// writing what they cover.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <thread>

#include "system/file.h"
#include "system/win32/error_win32.h"
#include "system/win32/text_win32.h"

namespace lentar::system {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// How often a lock that another holds is asked for again, while waiting for it.
constexpr auto kLockRetry = std::chrono::milliseconds(10);
// The byte that a FileLock locks.
constexpr std::uint64_t kLockOffset = std::uint64_t{1} << 62;
// The 100 ns intervals between 1601, the system's epoch, and 1970.
constexpr std::uint64_t kEpochDifference = 116444736000000000ULL;
// At most what one ReadFile or WriteFile moves.
constexpr std::size_t kMaxTransfer = 1U << 30;

HANDLE HandleOf(const File& file) {
  return reinterpret_cast<HANDLE>(file.native());
}

int LastError() {
  return ErrnoOf(::GetLastError());
}

int ErrorUnless(BOOL succeeded) {
  return succeeded ? 0 : LastError();
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED overlapped{};
  overlapped.Offset = static_cast<DWORD>(offset);
  overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return overlapped;
}

// The user of the process's token, or its default owner of new objects (the Administrators
// group for an elevated administrator's): a file owned by either is the user's own.
bool OwnedByUser(PSID owner) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  bool own = false;
  for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    auto buffer = std::make_unique<unsigned char[]>(size);
    if (size == 0 || !::GetTokenInformation(token, kind, buffer.get(), size, &size))
      continue;
    const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid
                                       : reinterpret_cast<TOKEN_OWNER*>(buffer.get())->Owner;
    own = own || ::EqualSid(owner, sid);
  }
  ::CloseHandle(token);
  return own;
}

// Whether the user owns the open file `file` (opened with READ_CONTROL).
bool Own(HANDLE file) {
  DWORD size = 0;
  ::GetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
  if (size == 0)
    return false;
  auto buffer = std::make_unique<unsigned char[]>(size);
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  return ::GetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION, buffer.get(), size, &size) &&
         ::GetSecurityDescriptorOwner(buffer.get(), &owner, &defaulted) && owner != nullptr &&
         OwnedByUser(owner);
}

// Opens `path` with `access`, as `disposition` says; when `links` refuses them, a reparse
// point is opened itself, not followed.
int OpenHandle(const std::wstring& path, DWORD access, DWORD disposition, Links links, File& file) {
  const HANDLE opened =
      ::CreateFileW(path.c_str(), access | READ_CONTROL, kShareAll, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS |
                        (links == Links::kRefuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                    nullptr);
  if (opened == INVALID_HANDLE_VALUE)
    return LastError();
  file = File(reinterpret_cast<File::Native>(opened));
  return 0;
}

// As OpenHandle, and a reparse point refused (ELOOP) when `links` says so.
int OpenPath(const std::wstring& path, DWORD access, DWORD disposition, Links links, File& file) {
  File opened;
  if (const int error = OpenHandle(path, access, disposition, links, opened); error != 0)
    return error;
  // A device or a pipe has no information of a file; the callers refuse it as what is no
  // regular file or directory.
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(HandleOf(opened)) == FILE_TYPE_DISK &&
      !::GetFileInformationByHandle(HandleOf(opened), &info))
    return LastError();
  if (links == Links::kRefuse && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return ELOOP;
  file = std::move(opened);
  return 0;
}

// Keeps `opened` as `file` when it is a regular file.
int KeepRegular(File& opened, File& file) {
  FileFacts facts;
  if (const int error = opened.Facts(facts); error != 0)
    return error;
  if (facts.kind != FileKind::kRegular)
    return facts.kind == FileKind::kDirectory ? EISDIR : EINVAL;
  file = std::move(opened);
  return 0;
}

int OpenRegular(const std::wstring& path, Links links, File& file) {
  File opened;
  if (const int error = OpenPath(path, GENERIC_READ, OPEN_EXISTING, links, opened); error != 0)
    return error;
  return KeepRegular(opened, file);
}

int OpenDirectoryPath(const std::wstring& path, Links links, File& file) {
  File opened;
  const int error =
      OpenPath(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, OPEN_EXISTING, links, opened);
  if (error != 0)
    return error;
  FileFacts facts;
  if (const int status = opened.Facts(facts); status != 0)
    return status;
  if (facts.kind != FileKind::kDirectory)
    return ENOTDIR;
  file = std::move(opened);
  return 0;
}

int CreateExclusivePath(const std::wstring& path, File& file) {
  const HANDLE created =
      ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, kShareAll, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (created == INVALID_HANDLE_VALUE)
    return LastError();
  file = File(reinterpret_cast<File::Native>(created));
  return 0;
}

// The facts of `path`, or of the reparse point that it is when `links` refuses them.
int FactsOfPath(const std::wstring& path, Links links, FileFacts& facts) {
  File opened;
  if (const int error = OpenHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, links, opened);
      error != 0)
    return error;
  return opened.Facts(facts);
}

int RenamePath(const std::wstring& from, const std::wstring& to) {
  return ErrorUnless(
      ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

int MakeDirectoryPath(const std::wstring& path) {
  return ErrorUnless(::CreateDirectoryW(path.c_str(), nullptr));
}

// The path of the entry `name` of the open directory `directory`, by the path that the
// system has for its handle now; empty when it has none.
std::wstring EntryPath(const File& directory, const std::string& name) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetFinalPathNameByHandleW(HandleOf(directory), path.data(),
                                                   static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0)
      return {};
    if (size < path.size()) {
      path.resize(size);
      break;
    }
    path.resize(size);
  }
  if (!path.ends_with(L'\\'))
    path += L'\\';
  return path + Utf8ToWide(name);
}

}  // namespace

int File::Read(char* buffer, std::size_t size, std::size_t& count) {
  DWORD got = 0;
  const BOOL read = ::ReadFile(HandleOf(*this), buffer,
                               static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, nullptr);
  count = read ? got : 0;
  return ErrorUnless(read);
}

int File::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count) {
  // A read at an offset moves the handle's position; it is put back for Read.
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(HandleOf(*this), LARGE_INTEGER{}, &position, FILE_CURRENT))
    return LastError();
  OVERLAPPED overlapped = At(offset);
  DWORD got = 0;
  const BOOL read = ::ReadFile(HandleOf(*this), buffer,
                               static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, &overlapped);
  const DWORD error = read ? ERROR_SUCCESS : ::GetLastError();
  ::SetFilePointerEx(HandleOf(*this), position, nullptr, FILE_BEGIN);
  count = read ? got : 0;
  // Reading from the end on is reading nothing.
  return read || error == ERROR_HANDLE_EOF ? 0 : ErrnoOf(error);
}

int File::Write(std::string_view data) {
  while (!data.empty()) {
    // All ones: at the end of the file.
    OVERLAPPED overlapped = At(~std::uint64_t{0});
    DWORD put = 0;
    if (!::WriteFile(HandleOf(*this), data.data(),
                     static_cast<DWORD>(std::min(data.size(), kMaxTransfer)), &put, &overlapped))
      return LastError();
    if (put == 0)
      return EIO;
    data.remove_prefix(put);
  }
  return 0;
}

int File::Facts(FileFacts& facts) const {
  const HANDLE handle = HandleOf(*this);
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    // A device or a pipe.
    facts = FileFacts();
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info))
    return LastError();
  FileFacts found;
  found.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FileKind::kOther
               : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? FileKind::kDirectory
                                                                           : FileKind::kRegular;
  found.own = Own(handle);
  found.identity = {info.dwVolumeSerialNumber,
                    (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  found.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  const std::uint64_t written = ((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                 info.ftLastWriteTime.dwLowDateTime) -
                                kEpochDifference;
  found.modified_seconds = static_cast<std::int64_t>(written / 10000000);
  found.modified_nanoseconds = static_cast<std::int64_t>(written % 10000000) * 100;
  found.links = info.nNumberOfLinks;
  facts = found;
  return 0;
}

int File::Sync() {
  return ErrorUnless(::FlushFileBuffers(HandleOf(*this)));
}

int File::Truncate(std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return ErrorUnless(
      ::SetFileInformationByHandle(HandleOf(*this), FileEndOfFileInfo, &end, sizeof end));
}

int File::Close() {
  if (native_ == kNone)
    return 0;
  return ErrorUnless(::CloseHandle(reinterpret_cast<HANDLE>(Release())));
}

int OpenForReading(const std::string& path, Links links, File& file) {
  return OpenRegular(Utf8ToWide(path), links, file);
}

int CreateExclusive(const std::string& path, File& file) {
  return CreateExclusivePath(Utf8ToWide(path), file);
}

int Rename(const std::string& from, const std::string& to) {
  return RenamePath(Utf8ToWide(from), Utf8ToWide(to));
}

int MakeDirectory(const std::string& path) {
  return MakeDirectoryPath(Utf8ToWide(path));
}

int PathFacts(const std::string& path, Links links, FileFacts& facts) {
  return FactsOfPath(Utf8ToWide(path), links, facts);
}

int Directory::Open(const std::string& path, Links links, Directory& directory) {
  return OpenDirectoryPath(Utf8ToWide(path), links, directory.file_);
}

int Directory::OpenDirectory(const std::string& name, Directory& directory) const {
  return OpenDirectoryPath(EntryPath(file_, name), Links::kRefuse, directory.file_);
}

int Directory::MakeDirectory(const std::string& name) const {
  return MakeDirectoryPath(EntryPath(file_, name));
}

int Directory::OpenForReading(const std::string& name, File& file) const {
  return OpenRegular(EntryPath(file_, name), Links::kRefuse, file);
}

int Directory::CreateExclusive(const std::string& name, File& file) const {
  return CreateExclusivePath(EntryPath(file_, name), file);
}

int Directory::Rename(const std::string& from, const std::string& to) const {
  return RenamePath(EntryPath(file_, from), EntryPath(file_, to));
}

int Directory::Remove(const std::string& name) const {
  return ErrorUnless(::DeleteFileW(EntryPath(file_, name).c_str()));
}

int Directory::Touch(const std::string& name) const {
  File touched;
  const int error = OpenHandle(EntryPath(file_, name), FILE_WRITE_ATTRIBUTES, OPEN_EXISTING,
                               Links::kRefuse, touched);
  if (error != 0)
    return error;
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return ErrorUnless(::SetFileTime(HandleOf(touched), nullptr, nullptr, &now));
}

int Directory::Facts(const std::string& name, FileFacts& facts) const {
  return FactsOfPath(EntryPath(file_, name), Links::kRefuse, facts);
}

int Directory::List(std::vector<std::string>& names) const {
  WIN32_FIND_DATAW found;
  const HANDLE listing = ::FindFirstFileExW(EntryPath(file_, "*").c_str(), FindExInfoBasic, &found,
                                            FindExSearchNameMatch, nullptr, 0);
  names.clear();
  if (listing == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..")
      names.push_back(WideToUtf8(name));
  } while (::FindNextFileW(listing, &found));
  const DWORD error = ::GetLastError();
  ::FindClose(listing);
  return error == ERROR_NO_MORE_FILES ? 0 : ErrnoOf(error);
}

// A file made here takes the permissions of the directory's inherited access control, which
// is how a folder is shared on Windows: `mode` has nothing to add.
int Directory::OpenForAppending(const std::string& name, unsigned /*mode*/, File& file) const {
  File opened;
  const int error = OpenPath(EntryPath(file_, name), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                             Links::kRefuse, opened);
  if (error != 0)
    return error;
  return KeepRegular(opened, file);
}

int Directory::OpenOrMakeSharedDirectory(const std::string& name, Directory& directory) const {
  const std::wstring path = EntryPath(file_, name);
  int error = OpenDirectoryPath(path, Links::kRefuse, directory.file_);
  if (error != ENOENT)
    return error;
  // Made under a name of its own, then given its name where none is; it inherits the
  // access control of this one.
  const std::wstring part =
      EntryPath(file_, ".lentar-dir-" + std::to_string(::GetCurrentProcessId()) + "-" + name);
  ::RemoveDirectoryW(part.c_str());
  error = MakeDirectoryPath(part);
  if (error == 0)
    error = ErrorUnless(::MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH));
  if (error != 0) {
    ::RemoveDirectoryW(part.c_str());
    // Unless another made it meanwhile, a name of its own could not be made or given its
    // name: made in place.
    if (const int made = error == EEXIST ? error : MakeDirectoryPath(path);
        made != 0 && made != EEXIST)
      return made;
  }
  return OpenDirectoryPath(path, Links::kRefuse, directory.file_);
}

// Windows has no permission bits; a folder's access control holds for what is in it.
int Directory::SetMode(const std::string& /*name*/, unsigned /*mode*/) const {
  return 0;
}

// Windows has no exchange of two names in one step.
int Directory::Exchange(const std::string& /*first*/, const std::string& /*second*/) const {
  return EINVAL;
}

int Directory::LinkFrom(const std::string& path, const std::string& name) const {
  return ErrorUnless(
      ::CreateHardLinkW(EntryPath(file_, name).c_str(), Utf8ToWide(path).c_str(), nullptr));
}

int Directory::Link(const std::string& from, const std::string& to) const {
  return ErrorUnless(
      ::CreateHardLinkW(EntryPath(file_, to).c_str(), EntryPath(file_, from).c_str(), nullptr));
}

FileLock::FileLock(const File& file, LockMode mode, std::chrono::milliseconds wait) : file_(file) {
  const DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    OVERLAPPED overlapped = At(kLockOffset);
    error_ = ErrorUnless(::LockFileEx(HandleOf(file), flags, 0, 1, 0, &overlapped));
    if (error_ != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
      break;
    std::this_thread::sleep_for(kLockRetry);
  }
}

FileLock::~FileLock() {
  Release();
}

void FileLock::Release() {
  if (error_ == 0) {
    OVERLAPPED overlapped = At(kLockOffset);
    ::UnlockFileEx(HandleOf(file_), 0, 1, 0, &overlapped);
  }
  error_ = EBADF;
}

int MappedFile::Map(const File& file, MappedFile& mapped) {
  FileFacts facts;
  if (const int error = file.Facts(facts); error != 0)
    return error;
  if (facts.size == 0)
    return EINVAL;
  const HANDLE mapping =
      ::CreateFileMappingW(HandleOf(file), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr)
    return LastError();
  // The view keeps the mapping while it lives.
  const void* data = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  const DWORD error = data == nullptr ? ::GetLastError() : ERROR_SUCCESS;
  ::CloseHandle(mapping);
  if (data == nullptr)
    return ErrnoOf(error);
  mapped = MappedFile();
  mapped.data_ = static_cast<const char*>(data);
  mapped.size_ = static_cast<std::size_t>(facts.size);
  return 0;
}

void MappedFile::Unmap() {
  if (data_ != nullptr)
    ::UnmapViewOfFile(data_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace lentar::system
