#include <lib/lib.h>
#include "back/end/x.h"
#include "back/missing.h"
