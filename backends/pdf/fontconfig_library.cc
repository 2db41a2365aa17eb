#include "backends/pdf/fontconfig_library.h"

#include <dlfcn.h>

namespace lentar::backends::pdf {
namespace {

// The library by the major version of its interface, as the system's loader would find it.
constexpr char kLibraryName[] = "libfontconfig.so.1";

// Every function resolved, or nothing.
bool Resolve(FontconfigFunctions& functions) {
  void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    return false;
#define LENTAR_FONTCONFIG_RESOLVE(name)                                         \
  functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  if (functions.name == nullptr)                                                \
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
