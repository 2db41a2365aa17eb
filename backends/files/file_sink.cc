#include "backends/files/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "backends/files/file_names.h"
#include "backends/files/stale_parts.h"
#include "backends/files/temporary_files.h"
#include "platform/printer.h"

namespace lentar::backends::files {
namespace {

// The errors by which a file system without hard links (FAT, exFAT) refuses link().
bool NoHardLinks(int error) {
  // EOPNOTSUPP and ENOTSUP are one number on Linux, two on other systems.
  // NOLINTNEXTLINE(misc-redundant-expression)
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

// The process's file mode creation mask. Where /proc shows it, it is read from there: the
// only other way is to set it and set it back, which changes it for a moment for the files
// that other threads create.
mode_t FileCreationMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// BASE.pdf, BASE-2.pdf..., BASE cut so that every such name fits into `directory`: found out
// before the first document, so that no later one is left without a name.
FileSink::Namer NumberedPdfNames(const std::string& directory, const std::string& base_name) {
  constexpr std::string_view kExtension = ".pdf";
  const std::string base = StemWithin(base_name, kNumberRoom + kExtension.size(),
                                      NameLimitOf(directory.empty() ? "." : directory));
  return [base](int n) { return n == 1 ? base + ".pdf" : base + "-" + std::to_string(n) + ".pdf"; };
}

}  // namespace

FileSink::FileSink(const std::string& directory, const std::string& base_name,
                   std::string sweep_records)
    : FileSink(directory, NumberedPdfNames(directory, base_name), std::move(sweep_records)) {}

FileSink::FileSink(std::string directory, Namer namer, std::string sweep_records)
    : directory_(directory.empty() ? std::string(".") : std::move(directory)),
      sweep_records_(std::move(sweep_records)),
      namer_(std::move(namer)) {}

FileSink::~FileSink() {
  AbortDocument();
  DiscardKept();
}

void FileSink::Fail(const std::string& what, int error) {
  const std::string message = what + ": " + std::strerror(error);
  AbortDocument();
  throw platform::PrinterError(message);
}

void FileSink::BeginDocument() {
  AbortDocument();
  RemoveStaleParts(directory_, sweep_records_);
  std::string temp = directory_ + "/" + kPartPrefix + "XXXXXX" + kPartSuffix;
  fd_ = CreateTemporaryFile(temp, static_cast<int>(std::strlen(kPartSuffix)), temp_slot_);
  if (!fd_)
    Fail("cannot write a document into " + directory_, errno);
  temp_path_ = temp;
  LockAsInUse(fd_.fd());
  // The temporary file is private; the document gets the permissions of a new file.
  ::fchmod(fd_.fd(), 0666 & ~FileCreationMask());
}

void FileSink::Write(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_.fd(), data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      Fail("cannot write a document into " + directory_, errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void FileSink::Complete() {
  // On disk before it has a name: a crash never leaves a short document under one.
  if (::fsync(fd_.fd()) != 0 && errno != EINVAL)
    Fail("cannot write a document into " + directory_, errno);
  if (const int error = fd_.Close(); error != 0)
    Fail("cannot write a document into " + directory_, error);
}

void FileSink::EndDocument() {
  Complete();
  for (int n = next_number_;; ++n) {
    const std::string name = namer_(n);
    if (name.empty())
      Fail("cannot name a document in " + directory_, EEXIST);
    const std::string path = directory_ + "/" + name;
    const int error = Claim(temp_path_, path);
    if (error == 0) {
      delivered_.push_back(path);
      next_number_ = n + 1;
      break;
    }
    if (error != EEXIST)
      Fail("cannot name the document " + path, error);
  }
  RemoveTemporaryFile();
}

void FileSink::EndDocumentReplacing(const std::string& path) {
  Complete();
  if (const int error = RenameAndForget(temp_path_, path, temp_slot_); error != 0)
    Fail("cannot write the document into " + path, error);
  ForgetTemporaryFile();
  delivered_.push_back(path);
  ++next_number_;
}

const std::string& FileSink::LastPath() const {
  static const std::string kNone;
  return delivered_.empty() ? kNone : delivered_.back();
}

platform::JobOutcome FileSink::Outcome() const {
  platform::JobOutcome outcome;
  outcome.files = delivered_;
  return outcome;
}

void FileSink::WithdrawJob() noexcept {
  for (const std::string& path : delivered_)
    ::unlink(path.c_str());
  delivered_.clear();
}

void FileSink::KeepDocument() {
  Complete();
  kept_.push_back({temp_path_, temp_slot_});
  temp_slot_ = -1;
  temp_path_.clear();
}

int FileSink::NameKept(std::size_t index, const std::string& path) {
  Kept& kept = kept_.at(index);
  if (kept.path.empty())
    return EINVAL;
  if (const int error = Claim(kept.path, path); error != 0)
    return error;
  // After a link the temporary name goes; after a rename it has gone.
  ::unlink(kept.path.c_str());
  Forget(kept.slot);
  kept = {};
  return 0;
}

int FileSink::NameKeptIn(std::size_t index, const system::Directory& directory,
                         const std::string& name, const std::string& path) {
  Kept& kept = kept_.at(index);
  if (kept.path.empty())
    return EINVAL;
  if (link_refused_)
    return NameKept(index, path);
  if (const int error = directory.LinkFrom(kept.path, name); error != 0) {
    if (!NoHardLinks(error))
      return error;
    link_refused_ = true;
    return NameKept(index, path);
  }
  ::unlink(kept.path.c_str());
  Forget(kept.slot);
  kept = {};
  return 0;
}

void FileSink::DiscardKept() noexcept {
  for (Kept& kept : kept_) {
    if (kept.path.empty())
      continue;
    ::unlink(kept.path.c_str());
    Forget(kept.slot);
  }
  kept_.clear();
}

int FileSink::Claim(const std::string& temp, const std::string& path) {
  // link() fails on an existing name, where rename() would replace the file.
  if (!link_refused_) {
    if (::link(temp.c_str(), path.c_str()) == 0)
      return 0;
    if (!NoHardLinks(errno))
      return errno;
    link_refused_ = true;
  }
  // Without hard links the name is reserved by creating it, and the document renamed onto
  // the empty file that this job has just made. The empty file is held for removal, like a
  // temporary file, until the document has taken its place: a signal in between leaves no
  // empty file under a document's name.
  int reserved_slot = -1;
  // Only the name is wanted: the empty file is closed at once.
  if (const system::UniqueFd reserved = CreateHeldFile(path, reserved_slot); !reserved)
    return errno;
  if (const int error = RenameAndForget(temp, path, reserved_slot); error != 0) {
    ::unlink(path.c_str());
    Forget(reserved_slot);
    return error;
  }
  return 0;
}

void FileSink::AbortDocument() noexcept {
  fd_.Reset();
  RemoveTemporaryFile();
}

void FileSink::RemoveTemporaryFile() noexcept {
  if (temp_path_.empty())
    return;
  ::unlink(temp_path_.c_str());
  ForgetTemporaryFile();
}

void FileSink::ForgetTemporaryFile() noexcept {
  Forget(temp_slot_);
  temp_slot_ = -1;
  temp_path_.clear();
}

}  // namespace lentar::backends::files
