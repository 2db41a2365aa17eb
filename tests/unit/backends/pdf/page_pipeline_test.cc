#include "backends/pdf/page_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lentar::backends::pdf {
namespace {

// Whatever the depth and batch, the pieces run in their order, one at a time, never more
// than `depth` of them waiting, and Finish returns once all have run, however short of a
// batch the last ones are.
TEST(PagePipeline, RunsThePiecesInTheirOrderWithinItsDepth) {
  struct Case {
    std::size_t depth;
    std::size_t batch;
    int pieces;
  };
  for (const Case c : {Case{1, 1, 20}, Case{8, 4, 3}, Case{8, 4, 101}, Case{2, 8, 30}}) {
    SCOPED_TRACE(testing::Message()
                 << c.depth << " deep, batches of " << c.batch << ", " << c.pieces << " pieces");
    PagePipeline pipeline(c.depth, c.batch);
    std::vector<int> ran;
    std::atomic<int> posted = 0;
    std::atomic<int> most_waiting = 0;
    std::atomic<bool> running = false;
    for (int n = 0; n < c.pieces; ++n) {
      pipeline.Post([&, n] {
        EXPECT_FALSE(running.exchange(true));
        // Those posted and not begun: this one's successors.
        most_waiting = std::max<int>(most_waiting, posted - n - 1);
        std::this_thread::yield();
        ran.push_back(n);
        running = false;
      });
      ++posted;
    }
    pipeline.Finish();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(c.pieces));
    for (std::size_t n = 0; n < ran.size(); ++n)
      EXPECT_EQ(ran[n], static_cast<int>(n));
    EXPECT_LE(most_waiting, static_cast<int>(std::max<std::size_t>(c.depth, 1)));
  }
}

// A piece that fails drops those after it; its failure is thrown once, by the next Post or
// Finish, and the pipeline runs what comes after it.
TEST(PagePipeline, AFailureDropsThePiecesAfterItAndIsThrownOnce) {
  PagePipeline pipeline(4, 2);
  std::vector<int> ran;
  std::atomic<bool> all_posted = false;
  pipeline.Post([&] { ran.push_back(0); });
  pipeline.Post([&] {
    while (!all_posted)
      std::this_thread::yield();
    throw std::runtime_error("disk full");
  });
  for (int n = 2; n < 4; ++n)
    pipeline.Post([&, n] { ran.push_back(n); });
  all_posted = true;
  EXPECT_THROW(pipeline.Finish(), std::runtime_error);
  EXPECT_EQ(ran, std::vector<int>{0});
  pipeline.Post([&] { ran.push_back(9); });
  pipeline.Finish();
  EXPECT_EQ(ran, (std::vector<int>{0, 9}));
  // Cleared, the pipeline forgets a failure, or the piece that waits.
  pipeline.Post([] { throw std::runtime_error("disk full"); });
  pipeline.Clear();
  pipeline.Finish();
}

}  // namespace
}  // namespace lentar::backends::pdf
