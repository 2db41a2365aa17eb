// A failure of the archive: a file or the journal that cannot be written or read.
#pragma once

#include <stdexcept>

namespace lentar::archive {

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lentar::archive
