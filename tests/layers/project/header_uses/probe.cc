// The source may include `one`; its header may not.
#include "header_uses/probe.h"
