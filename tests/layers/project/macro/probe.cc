// The include names its header only through the macro, so the path appears after expansion.
#define TWO_H "back/two/two.h"
#include TWO_H
