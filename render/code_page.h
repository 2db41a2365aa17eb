// Code page 852, in which the host writes, to code page 1250, in which the agent prints.
#pragma once

#include <cstdint>

namespace lentar::render {

// The code page 1250 byte that shows the character of the code page 852 byte `byte`. Bytes
// without a counterpart of their own come back unchanged. Never returns 0 for a byte above 32.
std::uint8_t TranslateByte(std::uint8_t byte);

}  // namespace lentar::render
