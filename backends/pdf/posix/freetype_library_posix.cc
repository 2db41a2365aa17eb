/*
 * Finds FreeType's functions at run time, in the shared library with interface version 6.
 */
#include "backends/pdf/freetype_library.h"

namespace lentar::backends::pdf {

const FreetypeFunctions* Freetype() {
  return system::LoadLibraryFunctions<FreetypeFunctions>("libfreetype.so.6").get();
}

}  // namespace lentar::backends::pdf
