// Its sources also use `two`, and the library it links.
#include "allowed/probe.h"

#include <dlfcn.h>

#include <string>

%:include "../back/two/two.h"
#define ANSWER "core/answer.h"
#include ANSWER

namespace lentar::probe {
int Probe(const back::two::Unseen*) {
  return back::one::One() + back::two::Two() + core::Answer();
}
}  // namespace lentar::probe
