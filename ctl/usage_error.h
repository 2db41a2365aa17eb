// A command line that lentarctl does not take: its usage is shown, with exit code 2.
#pragma once

#include <stdexcept>

namespace lentar::ctl {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lentar::ctl
