// What every process that the agent, or a library it loads, starts begins with: the signal
// mask and the signal dispositions that the agent itself was given, whatever has changed in
// the agent since (a signal held back for a moment or by a helper thread for good, SIGPIPE
// ignored by a library, the job's own handlers). A daemon that a library starts (an
// accessibility bus) and that outlives the job thus ends on a logout's SIGTERM like any other
// program started there.
#pragma once

namespace lentar::system {

// Takes the calling thread's signal mask and the process's ignored signals as what the
// agent was given, and from then on gives them to the child of every fork, before the child
// runs anything else: the mask, every signal that was ignored ignored, and every other one
// at its default where it is ignored now or handled by the job (a library's own handler stays
// until the child starts a program, which sets it to its default). Call it first of all in
// main, on the main thread. A program started without a fork (posix_spawn) begins with the
// mask of the thread that starts it, and the dispositions that program start leaves.
void KeepSignalsAsGivenForChildren();

}  // namespace lentar::system
