// The native agent's end of a job that lentar.exe under Wine hands over (LENTAR_HANDOFF): the
// connection to lentar.exe, which stays open for the whole job, so that lentar.exe sees the
// agent's death as the connection's end without the job's exit code.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "app/handoff_protocol.h"
#include "system/posix/unique_fd.h"

namespace lentar::app {

class HandOffConnection {
 public:
  // Connects to lentar.exe at `point` and takes the job: the connection once lentar.exe has
  // answered "go" by `deadline`, nullopt (and `failure` set) where it refused, had given the
  // job up or could not be reached. The job is not the agent's then: it must leave it alone.
  static std::optional<HandOffConnection> Take(const HandOffPoint& point,
                                               std::chrono::steady_clock::time_point deadline,
                                               std::string& failure);

  // Tells lentar.exe the job's exit code; lentar.exe ends with it.
  void ReportExit(int code);

 private:
  explicit HandOffConnection(system::UniqueFd socket) : socket_(std::move(socket)) {}

  system::UniqueFd socket_;
};

}  // namespace lentar::app
