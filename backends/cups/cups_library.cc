#include "backends/cups/cups_library.h"

#include <dlfcn.h>

#include "platform/printer.h"

namespace lentar::backends::cups {
namespace {

// The library by the major version of its interface, as the system's loader would find it.
constexpr char kLibraryName[] = "libcups.so.2";

struct Loaded {
  CupsFunctions functions;
  std::string why;  // empty when every function was found
};

Loaded Load() {
  Loaded loaded;
  void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    loaded.why = std::string("the CUPS library cannot be loaded: ") + ::dlerror();
    return loaded;
  }
#define LENTAR_CUPS_RESOLVE(name)                                                      \
  loaded.functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  if (loaded.functions.name == nullptr) {                                              \
    loaded.why = std::string(kLibraryName) + " lacks " #name;                          \
    return loaded;                                                                     \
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
