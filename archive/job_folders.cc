#include "archive/job_folders.h"

#include <cstring>
#include <utility>

#include "archive/archive_error.h"
#include "archive/archive_names.h"
#include "archive/journal.h"
#include "system/process_id.h"

namespace lentar::archive {
namespace {

std::string Failure(const std::string& directory) {
  return "cannot write a document into " + directory;
}

// The directory `name` in `parent`, made shared like it when it is missing.
system::Directory SharedDirectory(const system::Directory& parent, const std::string& name,
                                  const std::string& directory) {
  system::Directory opened;
  if (const int error = parent.OpenOrMakeSharedDirectory(name, opened); error != 0)
    throw ArchiveError(Failure(directory) + ": " + std::strerror(error));
  return opened;
}

}  // namespace

JobFolders OpenJobFolders(const std::string& directory, std::time_t time) {
  // The archive itself must be there: a shared directory that is not mounted is no place
  // for a record.
  const system::Directory archive = OpenArchive(directory, Failure(directory));
  JobFolders folders;
  SharedDirectory(archive, kPartsDirectory, directory);
  folders.month_path = MonthDirectory(time);
  const std::string year = folders.month_path.substr(0, folders.month_path.find('/'));
  folders.month = SharedDirectory(SharedDirectory(archive, year, directory),
                                  folders.month_path.substr(year.size() + 1), directory);
  folders.parts_path = directory + "/" + kPartsDirectory;
  folders.copy_mode = SharedReadableMode(archive);
  return folders;
}

void ProbeArchive(const std::string& directory, std::time_t time) {
  const JobFolders folders = OpenJobFolders(directory, time);
  const system::Directory archive = OpenArchive(directory, Failure(directory));
  system::Directory parts;
  if (const int error = archive.OpenDirectory(kPartsDirectory, parts); error != 0)
    throw ArchiveError(Failure(folders.parts_path) + ": " + std::strerror(error));
  // A copy is written in the parts directory and named in the month's.
  const std::string probe =
      std::string(kPartsDirectory) + "-check-" + std::to_string(system::ProcessId());
  const std::pair<const system::Directory*, std::string> places[] = {
      {&parts, folders.parts_path}, {&folders.month, directory + "/" + folders.month_path}};
  for (const auto& [place, path] : places) {
    system::File file;
    if (const int error = place->CreateExclusive(probe, file); error != 0)
      throw ArchiveError(Failure(path) + ": " + std::strerror(error));
    static_cast<void>(place->Remove(probe));
  }
  JournalWriter journal(directory);
}

}  // namespace lentar::archive
