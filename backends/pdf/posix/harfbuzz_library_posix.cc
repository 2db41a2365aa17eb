#include "backends/pdf/harfbuzz_library.h"

namespace lentar::backends::pdf {

const HarfbuzzFunctions* Harfbuzz() {
  // The subsetter's library holds libharfbuzz among what it needs, where the rest is found.
  return system::LoadLibraryFunctions<HarfbuzzFunctions>("libharfbuzz-subset.so.0").get();
}

}  // namespace lentar::backends::pdf
