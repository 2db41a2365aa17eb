#include "backends/pdf/object_offsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace lentar::backends::pdf {
namespace {

std::vector<std::uint64_t> Listed(const ObjectOffsets& offsets) {
  std::vector<std::uint64_t> listed;
  offsets.ForEach([&](std::uint64_t offset) { listed.push_back(offset); });
  return listed;
}

// The objects come out in the order of their numbers, with the offsets they were given,
// whatever the order they were written in and however far apart.
TEST(ObjectOffsets, GivesEveryObjectsOffsetInTheOrderOfTheirNumbers) {
  struct Case {
    const char* name;
    int objects;
    // The numbers in the order they are written, each at the offset the function gives.
    std::function<std::vector<int>(int objects)> order;
  };
  const auto ascending = [](int objects) {
    std::vector<int> order;
    for (int number = 1; number <= objects; ++number)
      order.push_back(number);
    return order;
  };
  const Case cases[] = {
      {"in order", 1000, ascending},
      {"each pair the other way round", 1000,
       [&](int objects) {
         std::vector<int> order = ascending(objects);
         for (std::size_t i = 0; i + 1 < order.size(); i += 2)
           std::swap(order[i], order[i + 1]);
         return order;
       }},
      {"every 32nd object after the thousands that follow it", 5000,
       [&](int objects) {
         std::vector<int> order;
         std::vector<int> late;
         for (int number = 1; number <= objects; ++number)
           (number % 32 == 1 ? late : order).push_back(number);
         order.insert(order.end(), late.begin(), late.end());
         return order;
       }},
      {"backwards", 700,
       [&](int objects) {
         std::vector<int> order = ascending(objects);
         return std::vector<int>(order.rbegin(), order.rend());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectOffsets offsets;
    for (int number = 1; number <= c.objects; ++number)
      ASSERT_EQ(offsets.Reserve(), number);
    std::map<int, std::uint64_t> expected;
    std::uint64_t offset = 15;
    for (const int number : c.order(c.objects)) {
      // Steps of a few bytes to megabytes, as pages and fonts make them.
      offset +=
          1 + (static_cast<std::uint64_t>(number) * 7919) % (number % 5 == 0 ? 3 << 20 : 4000);
      offsets.Set(number, offset);
      expected[number] = offset;
    }
    std::vector<std::uint64_t> wanted;
    for (const auto& [number, value] : expected)
      wanted.push_back(value);
    EXPECT_EQ(Listed(offsets), wanted);
  }
}

TEST(ObjectOffsets, RefusesAnObjectNeverWrittenOrWrittenTwice) {
  for (const int missing : {1, 300, 600}) {
    SCOPED_TRACE(missing);
    ObjectOffsets offsets;
    for (int number = 1; number <= 600; ++number)
      offsets.Reserve();
    for (int number = 1; number <= 600; ++number) {
      if (number != missing)
        offsets.Set(number, 100 + static_cast<std::uint64_t>(number));
    }
    EXPECT_THROW(Listed(offsets), std::logic_error);
  }
  // Object 1 is kept apart by then, object 600 still waits for those before it.
  for (const int twice : {1, 600}) {
    SCOPED_TRACE(twice);
    ObjectOffsets offsets;
    for (int number = 1; number <= 600; ++number)
      offsets.Reserve();
    offsets.Set(twice, 100);
    EXPECT_THROW(offsets.Set(twice, 200), std::logic_error);
  }
}

}  // namespace
}  // namespace lentar::backends::pdf
