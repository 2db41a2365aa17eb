#include "backends/files/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system/posix/termination_handler.h"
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

// Runs in the termination handler: only async-signal-safe calls.
void RemoveHeldFiles() noexcept {
  for (Slot& slot : slots) {
    if (slot.held.load())
      ::unlink(slot.path);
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
  system::InstallTerminationHandler(RemoveHeldFiles);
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
