/*
 * Passes on the core's Answer, seen only through its own header.
 */
#include "back/one/one.h"

namespace lentar::back::one {
int One() {
  return core::Answer();
}
}  // namespace lentar::back::one
