#include <other.h>
#include <zlib.h>
#include OTHER_MACRO_H
#include "stdio.h"
