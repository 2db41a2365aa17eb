// A step that must be done whole (a line of the archive's journal with the files it names)
// defers the signals that end a job from outside while it lives: they are handled when it
// ends. On a system without such signals it does nothing.
#pragma once

#include <memory>

namespace lentar::system {

class TerminationDeferred {
 public:
  TerminationDeferred();
  ~TerminationDeferred();
  TerminationDeferred(const TerminationDeferred&) = delete;
  TerminationDeferred& operator=(const TerminationDeferred&) = delete;

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

}  // namespace lentar::system
