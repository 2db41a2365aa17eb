// lentarctl check: the configuration as the agent reads it.
#pragma once

#include "ctl/ctl_command.h"

namespace lentar::ctl {

// Reads the configuration files and the environment as the agent does, and says which
// files it read, what every key is and where it came from, and every fault with its file
// and line: of the files, and of the values as the printers take them (a printer of no
// kind, a directory that is not there, margins that leave nothing printable). kFailed when
// it found one.
int Check(const CtlEnvironment& environment);

}  // namespace lentar::ctl
