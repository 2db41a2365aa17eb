#include "backends/pdf/posix/fontconfig_library.h"

#include "backends/pdf/loaded_library.h"

namespace lentar::backends::pdf {

const FontconfigFunctions* Fontconfig() {
  // The library by the major version of its interface, as the system's loader would find it.
  return LoadedLibrary<FontconfigFunctions>(
      "libfontconfig.so.1", [](system::LoadableModule& library, FontconfigFunctions& functions) {
        return true LENTAR_FONTCONFIG_FUNCTIONS(LENTAR_RESOLVE_FUNCTION);
      });
}

}  // namespace lentar::backends::pdf
