// lentar.exe's end of a job handed to the native agent: a listener on the loopback address
// alone, which takes one connection that names this job's token, and then waits on it for
// the job's end (handoff_protocol.h).
#pragma once

#include <winsock2.h>

#include <chrono>
#include <optional>

#include "app/handoff_protocol.h"

namespace lentar::app {

class HandOffListener {
 public:
  // Listens on 127.0.0.1 at a port the system gives, with a new random token. Throws
  // std::runtime_error where it cannot.
  HandOffListener();
  ~HandOffListener();
  HandOffListener(const HandOffListener&) = delete;
  HandOffListener& operator=(const HandOffListener&) = delete;

  const HandOffPoint& point() const { return point_; }

  // Waits by `deadline` for the agent to take the job, and gives it the job: true once it
  // has. Connections that do not name the token are closed and waited past. Once it has
  // returned false the listener is closed, so that no agent can take the job any more.
  bool AwaitTaking(std::chrono::steady_clock::time_point deadline);
  // Waits, without end, for the agent that took the job to end it: its exit code, nullopt
  // where the connection ended without one (the agent died).
  std::optional<int> AwaitExit();

 private:
  // Closes `socket` where it is open, and leaves it closed.
  static void Close(SOCKET& socket);

  bool started_ = false;  // Winsock started, to be cleaned up
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET agent_ = INVALID_SOCKET;
  HandOffPoint point_;
};

}  // namespace lentar::app
