#include "backends/files/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system/posix/termination_signals.h"

namespace lentar::backends::files {
namespace {

// A job writes one document at a time; a few slots leave room for a printer that writes
// two files at once.
constexpr std::size_t kSlots = 8;

struct Slot {
  std::atomic<bool> held{false};
  char path[PATH_MAX] = {};
};

std::array<Slot, kSlots> slots;
// The thread that holds the files, on which the handler does its work.
pthread_t job_thread;

// Only async-signal-safe calls: pthread_self, pthread_equal (a comparison), pthread_kill,
// unlink, signal, raise.
void RemoveAndEnd(int signal_number) {
  // A signal that another thread took (one of GLib's, which start with the signals open)
  // is handed on to the job's thread, which holds them back only while it registers a file,
  // so that the handler never misses a file being registered.
  if (!::pthread_equal(::pthread_self(), job_thread)) {
    ::pthread_kill(job_thread, signal_number);
    return;
  }
  for (Slot& slot : slots) {
    if (slot.held.load())
      ::unlink(slot.path);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void InstallHandlers() {
  job_thread = ::pthread_self();
  for (const int signal_number : system::kTerminationSignals) {
    struct sigaction action {};
    // A signal ignored by whoever started the agent (nohup) stays ignored.
    if (::sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
      continue;
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : system::kTerminationSignals)
      sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &action, nullptr);
  }
}

int HoldForRemoval(const std::string& path) {
  if (path.size() >= PATH_MAX)
    return -1;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    if (slot.held.load())
      continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.held.store(true);
    return static_cast<int>(i);
  }
  return -1;
}

// Runs `create`, which makes the file `path` names once it has run, and holds that file,
// with the signals waiting meanwhile.
template <typename Create>
system::UniqueFd CreateHeld(Create create, const std::string& path, int& slot) {
  static const bool installed = (InstallHandlers(), true);
  static_cast<void>(installed);
  // The signals wait while the file is made and held, so that none finds it unheld, and
  // only that long. The handler runs on this thread only (one that another thread takes is
  // handed on to this one), so never while it fills a slot.
  system::UniqueFd fd;
  int error;
  {
    const system::TerminationSignalsHeld held;
    fd = system::UniqueFd(create());
    error = errno;
    slot = fd ? HoldForRemoval(path) : -1;
  }
  errno = error;
  return fd;
}

}  // namespace

system::UniqueFd CreateTemporaryFile(std::string& pattern, int suffix_length, int& slot) {
  return CreateHeld([&] { return ::mkostemps(pattern.data(), suffix_length, O_CLOEXEC); }, pattern,
                    slot);
}

system::UniqueFd CreateHeldFile(const std::string& path, int& slot) {
  return CreateHeld(
      [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }, path,
      slot);
}

int RenameAndForget(const std::string& from, const std::string& to, int slot) {
  const system::TerminationSignalsHeld held;
  if (::rename(from.c_str(), to.c_str()) != 0)
    return errno;
  Forget(slot);
  return 0;
}

void Forget(int slot) {
  if (slot >= 0)
    slots[static_cast<std::size_t>(slot)].held.store(false);
}

}  // namespace lentar::backends::files
