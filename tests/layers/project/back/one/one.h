/*
 * Also shows the core to its includers, though One's declaration needs nothing from it.
 */
#pragma once
#include "core/answer.h"

namespace lentar::back::one {
int One();
}  // namespace lentar::back::one
