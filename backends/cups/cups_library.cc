#include "backends/cups/cups_library.h"

#include "platform/printer.h"

namespace lentar::backends::cups {
namespace {

// The library by the major version of its interface, as the system's loader would find it.
constexpr char kLibraryName[] = "libcups.so.2";

// Why libcups cannot be used; empty when it can.
const std::string& Failure() {
  static const std::string why = [] {
    const auto& library = system::LoadLibraryFunctions<CupsFunctions>(kLibraryName);
    if (library.failure.empty() || library.opened)
      return library.failure;
    return "the CUPS library cannot be loaded: " + library.failure;
  }();
  return why;
}

}  // namespace

const CupsFunctions* LoadCups(std::string& why) {
  if (!Failure().empty()) {
    why = Failure();
    return nullptr;
  }
  return &system::LoadLibraryFunctions<CupsFunctions>(kLibraryName).functions;
}

const CupsFunctions& Cups() {
  if (!Failure().empty())
    throw platform::PrinterError(Failure());
  return system::LoadLibraryFunctions<CupsFunctions>(kLibraryName).functions;
}

}  // namespace lentar::backends::cups
