#include "backends/cups/cups_library.h"

#include "platform/printer.h"
#include "system/loadable_module.h"

namespace lentar::backends::cups {
namespace {

// The library by the major version of its interface, as the system's loader would find it.
constexpr char kLibraryName[] = "libcups.so.2";

struct Loaded {
  CupsFunctions functions;
  std::string why;  // empty when every function was found
};

// Runs once (Library keeps what it finds); the library stays loaded after `library` goes.
Loaded Load() {
  Loaded loaded;
  system::LoadableModule library({kLibraryName});
  if (!library.Load()) {
    loaded.why = "the CUPS library cannot be loaded: " + library.failure();
    return loaded;
  }
#define LENTAR_CUPS_RESOLVE(name)                                     \
  loaded.functions.name = library.Function<decltype(&::name)>(#name); \
  if (loaded.functions.name == nullptr) {                             \
    loaded.why = std::string(kLibraryName) + " lacks " #name;         \
    return loaded;                                                    \
  }
  LENTAR_CUPS_FUNCTIONS(LENTAR_CUPS_RESOLVE)
#undef LENTAR_CUPS_RESOLVE
  return loaded;
}

const Loaded& Library() {
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const CupsFunctions* LoadCups(std::string& why) {
  const Loaded& loaded = Library();
  if (!loaded.why.empty()) {
    why = loaded.why;
    return nullptr;
  }
  return &loaded.functions;
}

const CupsFunctions& Cups() {
  const Loaded& loaded = Library();
  if (!loaded.why.empty())
    throw platform::PrinterError(loaded.why);
  return loaded.functions;
}

}  // namespace lentar::backends::cups
