#include "system/termination_deferred.h"

namespace lentar::system {

// Windows ends a process from outside without a signal that could wait.
struct TerminationDeferred::Held {};

TerminationDeferred::TerminationDeferred() = default;

TerminationDeferred::~TerminationDeferred() = default;

}  // namespace lentar::system
