#pragma once

namespace lentar::core {
int Answer();
}  // namespace lentar::core
