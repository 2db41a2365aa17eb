/*
 * Loads libfreetype by the major version of its interface and resolves the functions that the
 * header lists.
 */
#include "backends/pdf/freetype_library.h"

namespace lentar::backends::pdf {

const FreetypeFunctions* Freetype() {
  return LoadedLibrary<FreetypeFunctions>(
      "libfreetype.so.6", [](system::LoadableModule& library, FreetypeFunctions& functions) {
        return true LENTAR_FREETYPE_FUNCTIONS(LENTAR_RESOLVE_FUNCTION);
      });
}

}  // namespace lentar::backends::pdf
