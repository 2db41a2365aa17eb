// A directory of lentarctl's own, for the files of a job it runs (the test page's report, a
// spool file printed again), removed with everything in it when it goes.
#pragma once

#include <string>

namespace lentar::ctl {

class TemporaryDirectory {
 public:
  // Made in TMPDIR, else /tmp. Throws std::runtime_error when it cannot be.
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace lentar::ctl
