// Where the objects of a PDF file lie, kept in a few bytes an object so that a document of
// any number of pages keeps them in little memory.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace lentar::backends::pdf {

// Objects are numbered from 1 as they are reserved. Most are written in the order of their
// numbers: their offsets are kept as the differences between neighbours, one to three bytes
// each. The few written long after their number was given (the page tree's nodes, the fonts)
// are kept whole, apart.
class ObjectOffsets {
 public:
  // A number for an object that is written later.
  int Reserve();
  // The object `number` (reserved) begins at `offset` (above 0) of the file.
  void Set(int number, std::uint64_t offset);
  // Calls `visit(offset)` for every object in the order of their numbers. Throws
  // std::logic_error for one reserved and never written.
  template <typename Visit>
  void ForEach(Visit&& visit) const;

 private:
  // How many objects may wait for theirs before the first of them is kept apart.
  static constexpr std::size_t kWindow = 256;

  // Moves the first waiting object into the differences: written, or kept apart.
  void Settle();
  // The next difference of `settled_` from `at` on; 0 for an object kept apart.
  static std::uint64_t Next(const std::string& settled, std::size_t& at);
  static void ThrowUnwritten();

  int settled_count_ = 0;              // objects 1 to this are in settled_ or late_
  std::string settled_;                // their differences, as variable-length numbers
  std::uint64_t last_ = 0;             // the offset of the last written object in settled_
  std::deque<std::uint64_t> waiting_;  // the objects above: 0 while unwritten
  std::vector<std::pair<int, std::uint64_t>> late_;  // kept apart, by number: 0 while unwritten
};

template <typename Visit>
void ObjectOffsets::ForEach(Visit&& visit) const {
  std::size_t at = 0;
  std::uint64_t offset = 0;
  auto late = late_.begin();
  for (int number = 1; number <= settled_count_; ++number) {
    const std::uint64_t difference = Next(settled_, at);
    std::uint64_t value = 0;
    if (difference == 0) {
      value = (late++)->second;
    } else {
      // Zigzag: the even values are the differences forward, the odd ones backward.
      const std::uint64_t step = (difference - 1) >> 1;
      offset = ((difference - 1) & 1) == 0 ? offset + step : offset - step - 1;
      value = offset;
    }
    if (value == 0)
      ThrowUnwritten();
    visit(value);
  }
  for (const std::uint64_t value : waiting_) {
    if (value == 0)
      ThrowUnwritten();
    visit(value);
  }
}

}  // namespace lentar::backends::pdf
