/*
 * Blocks the termination signals in the constructing thread; destruction restores that thread's
 * mask, so it belongs there too.
 */
#include "system/posix/termination_signals.h"
#include "system/termination_deferred.h"

namespace lentar::system {

struct TerminationDeferred::Held {
  TerminationSignalsHeld signals;
};

TerminationDeferred::TerminationDeferred() : held_(std::make_unique<Held>()) {}

TerminationDeferred::~TerminationDeferred() = default;

}  // namespace lentar::system
