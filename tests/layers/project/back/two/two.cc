/*
 * Forwards to the core's Answer, so Two and One return the same number, 42.
 */
#include "back/two/two.h"

namespace lentar::back::two {
int Two() {
  return core::Answer();
}
}  // namespace lentar::back::two
