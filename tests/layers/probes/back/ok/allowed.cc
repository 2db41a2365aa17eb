// Every include here is one the layer may make.
#include <lib/lib.h>
#include <other.h>
#include <string>
#include OTHER_MACRO_H

#include "back/ok/allowed.h"
#include "core/answer.h"
  #  include "core/answer.h"

namespace lentar::back::ok {
namespace detail {}
}  // namespace lentar::back::ok
