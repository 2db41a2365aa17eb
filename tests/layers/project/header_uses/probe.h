#pragma once
#include "back/one/one.h"
