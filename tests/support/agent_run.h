// Runs the built agent as the host does, in a directory of its own with its own settings
// file, and collects what it printed, showed and left behind. LENTAR_TEST_BINARY names
// another build of the agent to run instead (lentar.exe), LENTAR_TEST_RUNNER the program
// that runs it (wine).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lentar::testing {

struct AgentResult {
  int exit_code = -1;
  std::string out;        // standard output: the trace with LENTAR_PRINTER=trace:-
  std::string err;        // standard error: the message boxes
  long peak_rss_kib = 0;  // the agent's peak resident memory
};

// An agent started and not yet waited for. Killed when dropped unwaited.
class RunningAgent {
 public:
  RunningAgent(pid_t pid, std::string out_path, std::string err_path);
  ~RunningAgent();
  RunningAgent(const RunningAgent&) = delete;
  RunningAgent& operator=(const RunningAgent&) = delete;
  // The agent goes with its new owner, for a test that keeps many.
  RunningAgent(RunningAgent&& other) noexcept
      : pid_(std::exchange(other.pid_, 0)),
        out_path_(std::move(other.out_path_)),
        err_path_(std::move(other.err_path_)) {}
  RunningAgent& operator=(RunningAgent&&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the agent to end, at most `timeout_seconds`; an agent still running then is
  // killed and reported with exit code -1.
  AgentResult Wait(int timeout_seconds = 60);

 private:
  pid_t pid_;
  std::string out_path_;
  std::string err_path_;
};

// How the agent is started beyond its arguments and environment, as a careless parent may
// start it.
struct AgentStart {
  std::string directory;                // the working directory, the caller's when empty
  std::vector<int> closed_descriptors;  // of 0, 1 and 2: the agent begins without them
  std::vector<int> blocked_signals;     // the agent begins with them held back
  std::vector<int> ignored_signals;     // the agent begins with them ignored
  // The program and its arguments that the agent is started through, as another user
  // ("setpriv", "--reuid=...", ...); none when empty.
  std::vector<std::string> runner;
};

// True once the process `pid` has the file `path` open; false when it has ended.
bool WaitUntilOpen(pid_t pid, const std::string& path);

// What the directory holds, by name, in order.
std::vector<std::string> Listing(const std::string& directory);

class Sandbox {
 public:
  // The directory is named `name` (UTF-8) followed by a unique suffix. The agent's
  // executable in it has the name of the one the tests run, or `executable_name`.
  explicit Sandbox(const std::string& name = "lentar-test",
                   const std::string& executable_name = "");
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

  // Runs the agent with `arguments` and the caller's environment, in which `environment`
  // sets or replaces variables. The caller's LENTAR_*, CUPS_*, PRINTER, LPDEST, DISPLAY,
  // XDG_* and DBUS_SESSION_BUS_ADDRESS are not passed on, and CUPS_SERVER names a print
  // server that does not exist. Nor are its language's (LANG, LANGUAGE, LC_*, LOCPATH): the
  // agent runs in the C locale with UTF-8 characters (LANG=C.UTF-8), unless `environment`
  // names another (DesktopLanguage). The agent's
  // home and runtime directory are the sandbox, with its user configuration in ".config", and its
  // machine configuration is the sandbox's "machine.conf".
  AgentResult Run(const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment = {}) const;
  // Starts the agent like Run, in the working directory `directory` when it is not empty,
  // and returns while it runs. One agent at a time per sandbox. It begins with no signal
  // held back, with SIGTERM, SIGINT and SIGHUP at their default, and with the other signals
  // that the caller ignores ignored.
  RunningAgent Start(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment = {},
                     const std::string& directory = "") const;
  // The same, started as `how` says. A standard descriptor that it begins without gives
  // the result nothing.
  RunningAgent Start(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment,
                     const AgentStart& how) const;
  // Runs lentarctl, the administrator's tool beside the agent, with `arguments`, in the
  // environment that Run gives the agent, started as `how` says.
  AgentResult RunCtl(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment = {},
                     const AgentStart& how = {}) const;
  // Writes `spool` to "job.spl", runs "lentar $ <path>" printing to a trace on standard
  // output unless `environment` says otherwise.
  AgentResult Print(const std::string& spool,
                    std::map<std::string, std::string> environment = {}) const;
  std::string SpoolPath() const { return PathOf("job.spl"); }

 private:
  RunningAgent StartProgram(const std::string& executable,
                            const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment,
                            const AgentStart& how) const;

  std::string dir_;
  std::string executable_;
};

}  // namespace lentar::testing
