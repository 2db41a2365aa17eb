/*
 * Keeps a three-line text record beside a spool file: the queue, the job number and the spool
 * file's identity. A new record is written under a ".part" name and renamed into place, so a
 * reader finds a whole record or none. Reading checks only the form; comparing the stored identity
 * with the present one is left to the caller.
 */
#include "backends/cups/handed_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lentar::backends::cups {
namespace {

// "/a/b.ps" gives "/a/.b.ps.lentar-cups"; without a slash the record's name is relative too.
std::string RecordPath(const std::string& spool_path) {
  const std::size_t slash = spool_path.find_last_of('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return spool_path.substr(0, name) + "." + spool_path.substr(name) + ".lentar-cups";
}

}  // namespace

std::string SpoolIdentity(const std::string& spool_path) {
  struct stat status {};
  if (::stat(spool_path.c_str(), &status) != 0)
    return "";
  std::ostringstream identity;
  // The nanoseconds are not zero-padded: 5 s and 7 ns give "5.7", a text to compare, not a decimal
  // time.
  identity << status.st_dev << " " << status.st_ino << " " << status.st_size << " "
           << status.st_mtim.tv_sec << "." << status.st_mtim.tv_nsec;
  return identity.str();
}

std::optional<HandedJob> ReadHandedJob(const std::string& spool_path) {
  std::ifstream file(RecordPath(spool_path));
  HandedJob job;
  std::string number;
  if (!std::getline(file, job.queue) || !std::getline(file, number) ||
      !std::getline(file, job.spool)) {
    return std::nullopt;
  }
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), job.job_id);
  // from_chars stops at the first non-digit, so "12x" yields 12 without an error; the end check
  // refuses it.
  if (error != std::errc() || end != number.data() + number.size() || job.job_id <= 0)
    return std::nullopt;
  return job;
}

void RecordHandedJob(const std::string& spool_path, const std::string& queue, int job_id) {
  const std::string path = RecordPath(spool_path);
  const std::string part = path + ".part";
  const std::string text =
      queue + "\n" + std::to_string(job_id) + "\n" + SpoolIdentity(spool_path) + "\n";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return;
  // A short write counts as failure, and fsync comes before the rename so that the final name
  // never precedes the contents on disk.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // On failure an earlier record stays as it was.
  if (!written || ::rename(part.c_str(), path.c_str()) != 0)
    ::unlink(part.c_str());
}

void ForgetHandedJob(const std::string& spool_path) {
  ::unlink(RecordPath(spool_path).c_str());
}

}  // namespace lentar::backends::cups
