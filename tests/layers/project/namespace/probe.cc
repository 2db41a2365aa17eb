#include "core/answer.h"

namespace lentar::core {
int Answer();
}  // namespace lentar::core
