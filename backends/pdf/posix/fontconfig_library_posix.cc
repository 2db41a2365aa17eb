#include "backends/pdf/posix/fontconfig_library.h"

namespace lentar::backends::pdf {

const FontconfigFunctions* Fontconfig() {
  // The library by the major version of its interface, as the system's loader would find it.
  return system::LoadLibraryFunctions<FontconfigFunctions>("libfontconfig.so.1").get();
}

}  // namespace lentar::backends::pdf
