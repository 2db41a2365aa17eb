#include "backends/pdf/background_deflater.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace lentar::platform {
namespace {

std::set<std::string> Threads() {
  std::set<std::string> threads;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    threads.insert(entry.path().filename().string());
  return threads;
}

// The signals the thread `id` holds back, as /proc shows them.
std::uint64_t BlockedSignals(const std::string& id) {
  std::ifstream status("/proc/self/task/" + id + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigBlk:"))
      return std::stoull(line.substr(7), nullptr, 16);
  }
  return 0;
}

std::string Inflated(std::string_view compressed) {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::string out(1 << 20, '\0');
  std::size_t size = 0;
  const libdeflate_result result = libdeflate_zlib_decompress(
      decompressor, compressed.data(), compressed.size(), out.data(), out.size(), &size);
  libdeflate_free_decompressor(decompressor);
  EXPECT_EQ(result, LIBDEFLATE_SUCCESS);
  out.resize(size);
  return out;
}

std::string PieceNumber(int n) {
  return "piece " + std::to_string(n) + std::string(static_cast<std::size_t>(n % 7) * 100, 'x');
}

// The compression threads hold the job's signals back, so that their handler, which removes
// the temporary files, runs on the thread that registers them; the caller's mask is kept.
TEST(BackgroundDeflater, ItsThreadHoldsTheJobsSignalsBack) {
  const std::set<std::string> before = Threads();
  system::Deflater callers(1);
  backends::pdf::BackgroundDeflater deflater(1, 2, 2, callers);
  for (int n = 0; n < 8; ++n) {
    std::string data(1000, 'a');
    deflater.Submit(data);
  }
  while (deflater.pending() > 0)
    EXPECT_FALSE(deflater.Take().empty());
  int started = 0;
  for (const std::string& thread : Threads()) {
    if (before.contains(thread))
      continue;
    ++started;
    SCOPED_TRACE(thread);
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP})
      EXPECT_NE(BlockedSignals(thread) & (std::uint64_t{1} << (signal_number - 1)), 0u)
          << signal_number;
  }
  EXPECT_GE(started, 1);
  EXPECT_LE(started, 2);
  sigset_t mine;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGTERM));
}

// Whatever the threads and batches, the pieces come back in the order they went in; fewer
// pieces than a batch start no thread; what is cleared is not given back.
TEST(BackgroundDeflater, GivesThePiecesBackInTheirOrder) {
  struct Case {
    std::size_t threads;
    std::size_t batch;
    int pieces;
    bool taken_early;  // after each submit, the pieces that are ready are taken
  };
  const Case cases[] = {{1, 1, 50, true}, {3, 4, 200, true}, {2, 8, 200, false}, {4, 8, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, batches of " << c.batch);
    const std::set<std::string> before = Threads();
    system::Deflater callers(6);
    backends::pdf::BackgroundDeflater deflater(6, c.threads, c.batch, callers);
    int next = 0;
    for (int n = 0; n < c.pieces; ++n) {
      std::string data = PieceNumber(n);
      deflater.Submit(data);
      while (c.taken_early && deflater.Ready())
        EXPECT_EQ(Inflated(deflater.Take()), PieceNumber(next++));
    }
    if (static_cast<std::size_t>(c.pieces) < c.batch) {
      EXPECT_EQ(Threads(), before);
    }
    deflater.Flush();
    while (deflater.pending() > 0)
      EXPECT_EQ(Inflated(deflater.Take()), PieceNumber(next++));
    EXPECT_EQ(next, c.pieces);
  }
  system::Deflater callers(6);
  backends::pdf::BackgroundDeflater deflater(6, 2, 2, callers);
  for (int n = 0; n < 9; ++n) {
    std::string data = PieceNumber(n);
    deflater.Submit(data);
  }
  deflater.Clear();
  EXPECT_EQ(deflater.pending(), 0u);
  std::string data = PieceNumber(100);
  deflater.Submit(data);
  EXPECT_EQ(Inflated(deflater.Take()), PieceNumber(100));
}

}  // namespace
}  // namespace lentar::platform
