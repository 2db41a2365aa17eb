/*
 * Makes a uniquely named directory on construction and removes it on destruction.
 */
#include "ctl/temporary_directory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace lentar::ctl {

TemporaryDirectory::TemporaryDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/lentarctl-XXXXXX";
  // mkdtemp writes the name over the X's in place, so path_ is taken only afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a directory of lentarctl's own in " + pattern);
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

}  // namespace lentar::ctl
