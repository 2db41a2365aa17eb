// Who printed a job, and where, for its record in the journal.
#pragma once

#include <string>

namespace lentar::archive {

// The name of the user the agent runs as; the user's number where the system has no name
// for it.
std::string UserName();

// The name of the machine the agent runs on.
std::string WorkstationName();

}  // namespace lentar::archive
