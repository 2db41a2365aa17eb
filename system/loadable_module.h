// A module of back ends that the agent loads when it first needs one of them, so that jobs
// that need none do not load the module's libraries.
#pragma once

#include <string>
#include <vector>

namespace lentar::system {

class LoadableModule {
 public:
  // The module is looked for at `paths`, in their order, when first needed.
  explicit LoadableModule(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  LoadableModule(const LoadableModule&) = delete;
  LoadableModule& operator=(const LoadableModule&) = delete;

  // The function `name` of the module; null when no module could be loaded or it has no
  // such function. The module stays loaded until the process ends.
  void* Function(const char* name);
  // Why the last Function gave null: the reasons of every place tried, or of the missing
  // function; empty while nothing failed.
  const std::string& failure() const { return failure_; }

 private:
  std::vector<std::string> paths_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string failure_;
};

}  // namespace lentar::system
