#include "render/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <map>
#include <optional>

#include "render/drawn_bytes.h"

namespace lentar::render {
namespace {

// The standard conversion of one code page 852 byte to code page 1250, as the C library
// has it; nullopt when code page 1250 has no such character.
class StandardConversion {
 public:
  StandardConversion() : cd_(iconv_open("CP1250", "CP852")) {}
  ~StandardConversion() {
    if (cd_ != kFailed)
      iconv_close(cd_);
  }
  StandardConversion(const StandardConversion&) = delete;
  StandardConversion& operator=(const StandardConversion&) = delete;

  bool available() const { return cd_ != kFailed; }

  std::optional<std::uint8_t> Convert(std::uint8_t byte) {
    char in = static_cast<char>(byte);
    char out[4];
    char* in_pointer = &in;
    char* out_pointer = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    const std::size_t result = iconv(cd_, &in_pointer, &in_left, &out_pointer, &out_left);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<std::size_t>(-1) || out_pointer != out + 1)
      return std::nullopt;
    return static_cast<std::uint8_t>(out[0]);
  }

 private:
  // What iconv_open returns when it fails.
  // NOLINTNEXTLINE(performance-no-int-to-ptr,misc-misplaced-const)
  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

TEST(TranslateByte, AgreesWithTheStandardConversionButForTheHostsOwnEntries) {
  // Where the host's table differs from the standard conversion.
  const std::map<std::uint8_t, std::uint8_t> host_entries = {
      {170, 160},  // not sign: prints as a no-break space (standard: 172)
      {250, 183},  // dot above: prints as a middle dot (standard: 255)
      {255, 255},  // no-break space: kept, prints as the dot above (standard: 160)
  };
  StandardConversion standard;
  ASSERT_TRUE(standard.available());
  for (int b = 128; b <= 255; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    SCOPED_TRACE(b);
    const std::optional<std::uint8_t> converted = standard.Convert(byte);
    if (IsDrawnByte(byte)) {
      // The drawn bytes are exactly those without a character in code page 1250.
      EXPECT_FALSE(converted.has_value());
      continue;
    }
    ASSERT_TRUE(converted.has_value());
    const auto entry = host_entries.find(byte);
    EXPECT_EQ(TranslateByte(byte), entry != host_entries.end() ? entry->second : *converted);
  }
}

TEST(TranslateByte, NeverGivesZero) {
  for (int b = 33; b <= 255; ++b) {
    SCOPED_TRACE(b);
    EXPECT_NE(TranslateByte(static_cast<std::uint8_t>(b)), 0);
  }
}

}  // namespace
}  // namespace lentar::render
