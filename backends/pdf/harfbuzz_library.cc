#include "backends/pdf/harfbuzz_library.h"

namespace lentar::backends::pdf {

const HarfbuzzFunctions* Harfbuzz() {
  // The subsetter's library holds libharfbuzz among what it needs, where the rest is found.
  return LoadedLibrary<HarfbuzzFunctions>(
      "libharfbuzz-subset.so.0", [](system::LoadableModule& library, HarfbuzzFunctions& functions) {
        return true LENTAR_HARFBUZZ_FUNCTIONS(LENTAR_RESOLVE_FUNCTION);
      });
}

}  // namespace lentar::backends::pdf
