// A library or module that the agent loads when it first needs it, so that jobs that need
// none do not load it, nor the libraries it needs; it also lets the agent run where a
// library is missing. Every library the agent opens itself is opened through this.
#pragma once

#include <string>
#include <vector>

namespace lentar::system {

class LoadableModule {
 public:
  // The module is looked for at `paths`, in their order, when first needed: a path with a
  // slash names a file, a bare name is found as the system's loader finds libraries.
  explicit LoadableModule(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  LoadableModule(const LoadableModule&) = delete;
  LoadableModule& operator=(const LoadableModule&) = delete;

  // Loads the module, on the first call only; false when it could not be, with the reasons
  // of every place tried in failure(). It is loaded once, its names kept to itself (they
  // never stand in for those of another library), and stays loaded until the process ends,
  // after its owner has gone too.
  bool Load();
  // The function `name` of the module, as the pointer type `Pointer` that its declaration
  // gives it, the module loaded first when it is not yet; null when no module could be
  // loaded or it has no such function.
  template <typename Pointer>
  Pointer Function(const char* name) {
    return reinterpret_cast<Pointer>(Symbol(name));
  }
  // Why the last Load or Function failed: the reasons of every place tried, or of the missing
  // function; empty while nothing failed.
  const std::string& failure() const { return failure_; }

 private:
  void* Symbol(const char* name);

  std::vector<std::string> paths_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string failure_;
};

}  // namespace lentar::system
