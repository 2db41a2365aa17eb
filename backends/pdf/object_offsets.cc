/*
 * Gives out object numbers and packs the offsets that come back for them. Reserve appends an empty
 * slot to a window of waiting objects, Set fills it, and Settle moves the front slot out, into a
 * string of variable-length differences or, if still unwritten, into late_ with a 0 as its marker
 * in the string. ForEach walks the string and late_ together, then the window, so all three must
 * stay in number order.
 */
#include "backends/pdf/object_offsets.h"

#include <algorithm>
#include <stdexcept>

namespace lentar::backends::pdf {

int ObjectOffsets::Reserve() {
  waiting_.push_back(0);
  if (waiting_.size() > kWindow)
    Settle();
  return settled_count_ + static_cast<int>(waiting_.size());
}

void ObjectOffsets::Set(int number, std::uint64_t offset) {
  if (number <= settled_count_) {
    // late_ is sorted, as Settle appends rising numbers.
    const auto late =
        std::lower_bound(late_.begin(), late_.end(), std::pair(number, offset),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    if (late == late_.end() || late->first != number || late->second != 0)
      throw std::logic_error("a PDF object written twice");
    late->second = offset;
    return;
  }
  std::uint64_t& waiting = waiting_.at(static_cast<std::size_t>(number - settled_count_ - 1));
  if (waiting != 0)
    throw std::logic_error("a PDF object written twice");
  waiting = offset;
  while (!waiting_.empty() && waiting_.front() != 0)
    Settle();
}

void ObjectOffsets::Settle() {
  const std::uint64_t offset = waiting_.front();
  waiting_.pop_front();
  ++settled_count_;
  std::uint64_t value = 0;  // kept apart
  if (offset == 0) {
    late_.emplace_back(settled_count_, 0);
  } else {
    // Zigzag, then one more so that 0 stays free for objects kept apart: from 300 back to 290
    // gives (9 << 1) | 1 = 19, stored as 20.
    value = offset >= last_ ? (offset - last_) << 1 : ((last_ - offset - 1) << 1) | 1;
    ++value;
    last_ = offset;
  }
  // Seven bits a byte, the low ones first; the high bit says that more follow.
  while (value >= 0x80) {
    settled_ += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  settled_ += static_cast<char>(value);
}

std::uint64_t ObjectOffsets::Next(const std::string& settled, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(settled[at++]);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0)
      return value;
  }
}

void ObjectOffsets::ThrowUnwritten() {
  throw std::logic_error("a reserved PDF object was not written");
}

}  // namespace lentar::backends::pdf
