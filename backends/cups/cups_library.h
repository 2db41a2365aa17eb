// libcups, loaded when the agent first talks to a print server. Linked in, libcups and the
// libraries it needs (TLS, Kerberos, service discovery...) cost every job about 4 ms of
// start-up, also the jobs that print to a PDF file, a PNG preview or a trace; loaded on
// demand they cost only the jobs that print through CUPS, and the agent also runs where
// CUPS is not installed.
#pragma once

#include <cups/cups.h>

#include <string>

#include "system/library_functions.h"

namespace lentar::backends::cups {

// Every function of libcups the agent calls.
#define LENTAR_CUPS_FUNCTIONS(F) \
  F(cupsAddOption)               \
  F(cupsCancelJob2)              \
  F(cupsCloseDestJob)            \
  F(cupsCopyDestInfo)            \
  F(cupsCreateJob)               \
  F(cupsDoRequest)               \
  F(cupsEncryption)              \
  F(cupsFindDestDefault)         \
  F(cupsFindDestSupported)       \
  F(cupsFinishDocument)          \
  F(cupsFreeDestInfo)            \
  F(cupsFreeDests)               \
  F(cupsFreeOptions)             \
  F(cupsGetDestMediaByName)      \
  F(cupsGetDestMediaDefault)     \
  F(cupsGetNamedDest)            \
  F(cupsGetOption)               \
  F(cupsLastError)               \
  F(cupsLastErrorString)         \
  F(cupsServer)                  \
  F(cupsStartDocument)           \
  F(cupsUser)                    \
  F(cupsWriteRequestData)        \
  F(httpAssembleURIf)            \
  F(httpClose)                   \
  F(httpConnect2)                \
  F(httpError)                   \
  F(httpGetFd)                   \
  F(httpReconnect2)              \
  F(httpSetTimeout)              \
  F(ippAddString)                \
  F(ippAddStrings)               \
  F(ippDelete)                   \
  F(ippEnumString)               \
  F(ippErrorString)              \
  F(ippFindAttribute)            \
  F(ippGetCount)                 \
  F(ippGetInteger)               \
  F(ippGetString)                \
  F(ippNewRequest)               \
  F(ippPort)                     \
  F(pwgMediaForPWG)

// The functions, with the types their declarations give them.
struct CupsFunctions {
  LENTAR_CUPS_FUNCTIONS(LENTAR_FUNCTION_POINTER)
  void Resolve(system::FunctionResolver& resolve) { LENTAR_CUPS_FUNCTIONS(LENTAR_RESOLVE_FUNCTION) }
};

// libcups, loaded on the first call and kept until the process ends. Null when it cannot be
// loaded or lacks one of the functions, with the reason in `why`.
const CupsFunctions* LoadCups(std::string& why);

// The loaded library; only for code that runs on a connection, which LoadCups preceded.
const CupsFunctions& Cups();

}  // namespace lentar::backends::cups
