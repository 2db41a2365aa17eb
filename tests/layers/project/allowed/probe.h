// Its headers show `one`, and what `one` shows (core); the classes of another layer they
// only name.
#pragma once
#include "back/one/one.h"
  #  include "core/answer.h"

namespace lentar::back::two {
class Unseen;
}  // namespace lentar::back::two

namespace lentar::probe {
int Probe(const back::two::Unseen* unseen);
}  // namespace lentar::probe
