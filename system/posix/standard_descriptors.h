// The standard descriptors of a program that its parent started with some of them closed.
#pragma once

namespace lentar::system {

// Opens /dev/null onto each of the standard descriptors 0, 1 and 2 that is closed, so that
// no file the agent opens takes one of their numbers: what a library writes to standard
// error (a warning of fontconfig's), or the agent to standard output, would land in it (at
// the start of a PDF file). Call it first of all in main.
void OpenClosedStandardDescriptors();

}  // namespace lentar::system
