#include "backends/files/temporary_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "system/posix/termination_signals.h"

namespace lentar::platform {
namespace {

// A name reserved by creating it is removed on a signal until the document renamed onto it
// has taken its place, and kept from then on. Each case runs in a child process that the
// signal ends.
TEST(TemporaryFiles, AReservedNameIsRemovedOnASignalUntilTheDocumentTakesIt) {
  struct Case {
    const char* when;
    bool renamed;
  };
  const Case cases[] = {{"before the rename", false}, {"after the rename", true}};
  std::string directory = (std::filesystem::temp_directory_path() / "lentar-held-XXXXXX").string();
  ASSERT_NE(::mkdtemp(directory.data()), nullptr);
  const std::string reserved = directory + "/report.pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    std::filesystem::remove(reserved);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int slot = -1;
      if (!backends::files::CreateHeldFile(reserved, slot) || slot < 0)
        ::_exit(2);
      if (c.renamed) {
        int document_slot = -1;
        std::string temporary = directory + "/.lentar-XXXXXX.part";
        const system::UniqueFd document =
            backends::files::CreateTemporaryFile(temporary, 5, document_slot);
        if (!document || ::write(document.fd(), "%PDF", 4) != 4 ||
            backends::files::RenameAndForget(temporary, reserved, slot) != 0)
          ::_exit(3);
      }
      ::raise(SIGTERM);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    ASSERT_EQ(std::filesystem::exists(reserved), c.renamed);
    if (c.renamed) {
      EXPECT_EQ(std::filesystem::file_size(reserved), 4u);
    }
  }
  std::filesystem::remove_all(directory);
}

// A signal that another thread takes while the job's thread holds the signals back (as it
// registers a file) waits for the job's thread: the job is not ended in the middle of the
// registration, and its files are removed all the same.
TEST(TemporaryFiles, ASignalThatAnotherThreadTakesWaitsForTheJobsThread) {
  std::string directory = (std::filesystem::temp_directory_path() / "lentar-held-XXXXXX").string();
  ASSERT_NE(::mkdtemp(directory.data()), nullptr);
  const std::string temporary_pattern = directory + "/.lentar-XXXXXX.part";
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string temporary = temporary_pattern;
    int slot = -1;
    if (!backends::files::CreateTemporaryFile(temporary, 5, slot) || slot < 0)
      ::_exit(2);
    // A thread that takes the signals, as GLib's do.
    std::thread open_thread([] { std::this_thread::sleep_for(std::chrono::seconds(30)); });
    open_thread.detach();
    {
      const system::TerminationSignalsHeld held;
      ::kill(::getpid(), SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      static_cast<void>(::write(report[1], "held", 4));
    }
    std::this_thread::sleep_for(std::chrono::seconds(30));
    ::_exit(4);
  }
  ::close(report[1]);
  char got[8] = {};
  const ssize_t count = ::read(report[0], got, sizeof got);
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(std::string(got, count > 0 ? static_cast<std::size_t>(count) : 0), "held");
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace lentar::platform
