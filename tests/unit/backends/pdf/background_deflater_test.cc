#include "backends/pdf/background_deflater.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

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

// The compression thread holds the job's signals back, so that their handler, which removes
// the temporary files, runs on the thread that registers them; the caller's mask is kept.
TEST(BackgroundDeflater, ItsThreadHoldsTheJobsSignalsBack) {
  const std::set<std::string> before = Threads();
  backends::pdf::BackgroundDeflater deflater(1);
  std::string data(1000, 'a');
  deflater.Submit(data);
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
  EXPECT_EQ(started, 1);
  sigset_t mine;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGTERM));
}

}  // namespace
}  // namespace lentar::platform
