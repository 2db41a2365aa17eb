// Runs the built agent as the host does, in a directory of its own with its own settings
// file, and collects what it printed, showed and left behind. LENTAR_TEST_BINARY names
// another build of the agent to run instead (lentar.exe), LENTAR_TEST_RUNNER the program
// that runs it (wine).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lentar::testing {

struct AgentResult {
  int exit_code = -1;
  std::string out;  // standard output: the trace with LENTAR_PRINTER=trace:-
  std::string err;  // standard error: the message boxes
};

class Sandbox {
 public:
  // The directory is named `name` (UTF-8) followed by a unique suffix.
  explicit Sandbox(const std::string& name = "lentar-test");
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
  // Writes `spool` to "job.spl", runs "lentar $ <path>" printing to a trace on standard
  // output unless `environment` says otherwise.
  AgentResult Print(const std::string& spool,
                    std::map<std::string, std::string> environment = {}) const;
  std::string SpoolPath() const { return PathOf("job.spl"); }

 private:
  std::string dir_;
  std::string executable_;
};

}  // namespace lentar::testing
