// A length-prefixed text of at most 255 bytes, the form of every spool and settings line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lentar::spool {

class ShortString {
 public:
  static constexpr std::size_t kCapacity = 255;

  void Clear() { length_ = 0; }
  // Appends `byte` unless the buffer is full, in which case the byte is dropped.
  void Append(std::uint8_t byte) {
    if (length_ < kCapacity)
      bytes_[length_++] = byte;
  }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::span<const std::uint8_t> bytes() const { return {bytes_.data(), length_}; }
  std::uint8_t operator[](std::size_t index) const { return bytes_[index]; }

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t length_ = 0;
};

}  // namespace lentar::spool
