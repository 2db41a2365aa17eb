/*
 * The core include serves two.cc, which calls Answer without including its header itself.
 */
#pragma once
#include "core/answer.h"

namespace lentar::back::two {
int Two();
}  // namespace lentar::back::two
