/*
 * Asks the system for the effective user and the host, with a fallback in place of an error.
 */
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

#include "archive/job_origin.h"

namespace lentar::archive {

std::string UserName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  const uid_t user = ::geteuid();
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return std::to_string(user);
}

std::string WorkstationName() {
  // Zeroed, with its last byte withheld from gethostname, so a cut name stays terminated.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0)
    return "";
  return name;
}

}  // namespace lentar::archive
