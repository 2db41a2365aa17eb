#include "backends/pdf/fontconfig_library.h"

#include "system/loadable_module.h"

namespace lentar::backends::pdf {
namespace {

// The library by the major version of its interface, as the system's loader would find it.
constexpr char kLibraryName[] = "libfontconfig.so.1";

// Every function resolved, or nothing. Runs once (Fontconfig keeps what it finds); the library
// stays loaded after `library` goes.
bool Resolve(FontconfigFunctions& functions) {
  system::LoadableModule library({kLibraryName});
  if (!library.Load())
    return false;
#define LENTAR_FONTCONFIG_RESOLVE(name)                        \
  functions.name = library.Function<decltype(&::name)>(#name); \
  if (functions.name == nullptr)                               \
    return false;
  LENTAR_FONTCONFIG_FUNCTIONS(LENTAR_FONTCONFIG_RESOLVE)
#undef LENTAR_FONTCONFIG_RESOLVE
  return true;
}

}  // namespace

const FontconfigFunctions* Fontconfig() {
  static FontconfigFunctions functions;
  static const bool loaded = Resolve(functions);
  return loaded ? &functions : nullptr;
}

}  // namespace lentar::backends::pdf
