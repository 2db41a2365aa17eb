// The libraries that the PDF printer opens itself when it first needs them (fontconfig,
// FreeType, HarfBuzz), so that a job whose fonts are all in its caches loads none of them:
// each is a struct of pointers to its functions, named and typed as their declarations.
#pragma once

#include "system/loadable_module.h"

namespace lentar::backends::pdf {

// A member of such a struct: the function `name`, null until resolved.
#define LENTAR_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
// Resolves the member `name` of `functions` in `library`; false when it is missing. Chained
// after `true` with &&, over a list of functions.
#define LENTAR_RESOLVE_FUNCTION(name) \
  &&(functions.name = library.Function<decltype(&::name)>(#name)) != nullptr

// The functions of the library `name` (as the system's loader finds libraries), loaded and
// resolved by `resolve` on the first call and kept until the process ends; null when the
// library cannot be loaded or lacks one of them.
template <typename Functions>
const Functions* LoadedLibrary(const char* name, bool (*resolve)(system::LoadableModule& library,
                                                                 Functions& functions)) {
  static Functions functions;
  static const bool loaded = [&] {
    // The library stays loaded after `library` goes.
    system::LoadableModule library({name});
    return library.Load() && resolve(library, functions);
  }();
  return loaded ? &functions : nullptr;
}

}  // namespace lentar::backends::pdf
