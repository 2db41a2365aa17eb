#include "render/code_page.h"

#include <array>

namespace lentar::render {
namespace {

// Results for the bytes 128 to 255; 0 marks a byte returned unchanged (the drawn bytes,
// which are never printed as text, and 251 and 255). The host's own table differs from the
// standard conversion in two places: 170 (not sign) prints as a no-break space, 160, and
// 250 (dot above) as a middle dot, 183. The no-break space 255 stays 255 and so prints as
// the dot above of code page 1250.
// clang-format off
constexpr std::array<std::uint8_t, 128> kHighBytes = {
    199, 252, 233, 226, 228, 249, 230, 231, 179, 235, 213, 245, 238, 143, 196, 198,  // 128
    201, 197, 229, 244, 246, 188, 190, 140, 156, 214, 220, 141, 157, 163, 215, 232,  // 144
    225, 237, 243, 250, 165, 185, 142, 158, 202, 234, 160, 159, 200, 186, 171, 187,  // 160
      0,   0,   0,   0,   0, 193, 194, 204, 170,   0,   0,   0,   0, 175, 191,   0,  // 176
      0,   0,   0,   0,   0,   0, 195, 227,   0,   0,   0,   0,   0,   0,   0, 164,  // 192
    240, 208, 207, 203, 239, 210, 205, 206, 236,   0,   0,   0,   0, 222, 217,   0,  // 208
    211, 223, 212, 209, 241, 242, 138, 154, 192, 218, 224, 219, 253, 221, 254, 180,  // 224
    173, 189, 178, 161, 162, 167, 247, 184, 176, 168, 183,   0, 216, 248,   0,   0,  // 240
};
// clang-format on

}  // namespace

std::uint8_t TranslateByte(std::uint8_t byte) {
  if (byte < 128)
    return byte;
  const std::uint8_t mapped = kHighBytes[byte - 128];
  return mapped != 0 ? mapped : byte;
}

}  // namespace lentar::render
