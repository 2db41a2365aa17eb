#include "core/answer.h"

namespace lentar::core {
int Answer() {
  return 42;
}
}  // namespace lentar::core
