#include "back/two/two.h"
