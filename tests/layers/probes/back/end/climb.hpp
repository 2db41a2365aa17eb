#include "core/../back/ok/allowed.h"
