// Runs the built agent as the host does, in a directory of its own with its own settings
// file, and collects what it printed, showed and left behind.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace lentar::testing {

struct AgentResult {
  int exit_code = -1;
  std::string out;        // standard output: the trace with LENTAR_PRINTER=trace:-
  std::string err;        // standard error: the message boxes
  long peak_rss_kib = 0;  // the agent's peak resident memory
};

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The sandbox directory, with a trailing slash; the agent's executable lies in it.
  const std::string& dir() const { return dir_; }
  std::string PathOf(const std::string& name) const { return dir_ + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Writes the settings file beside the executable.
  void WriteSettings(const std::string& content) const { WriteFile("LENTAR98.INI", content); }

  // Runs the agent with `arguments`, its LENTAR_* variables replaced by `environment`.
  AgentResult Run(const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment = {}) const;
  // Starts the agent as Run does, in the working directory `directory` when it is not
  // empty, and returns at once; Finish waits for it to end.
  pid_t Start(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& environment = {},
              const std::string& directory = "") const;
  AgentResult Finish(pid_t pid) const;
  // Writes `spool` to "job.spl", runs "lentar $ <path>" printing to a trace on standard
  // output unless `environment` says otherwise.
  AgentResult Print(const std::string& spool,
                    std::map<std::string, std::string> environment = {}) const;
  std::string SpoolPath() const { return PathOf("job.spl"); }

 private:
  std::string dir_;
};

}  // namespace lentar::testing
