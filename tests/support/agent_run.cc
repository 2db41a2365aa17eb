#include "tests/support/agent_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

extern char** environ;

namespace lentar::testing {
namespace fs = std::filesystem;
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string FromEnvironment(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

}  // namespace

std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

Sandbox::Sandbox(const std::string& name, const std::string& executable_name) {
  std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  dir_ = pattern + "/";
  // The agent finds its settings beside its own executable, so every sandbox gets a link
  // of its own (a copy where links are not possible).
  const fs::path binary = FromEnvironment("LENTAR_TEST_BINARY", LENTAR_BINARY);
  executable_ = dir_ + (executable_name.empty() ? binary.filename().string() : executable_name);
  std::error_code error;
  fs::create_hard_link(binary, executable_, error);
  if (error)
    fs::copy_file(binary, executable_);
}

Sandbox::~Sandbox() {
  std::error_code error;
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(dir_, error);
}

void Sandbox::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream file(PathOf(name), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file)
    throw std::runtime_error("cannot write " + PathOf(name));
}

std::string Sandbox::ReadFile(const std::string& name) const {
  return ReadAll(PathOf(name));
}

bool Sandbox::Exists(const std::string& name) const {
  struct stat info;
  return ::lstat(PathOf(name).c_str(), &info) == 0;
}

RunningAgent::RunningAgent(pid_t pid, std::string out_path, std::string err_path)
    : pid_(pid), out_path_(std::move(out_path)), err_path_(std::move(err_path)) {}

RunningAgent::~RunningAgent() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

AgentResult RunningAgent::Wait(int timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  AgentResult result;
  int status = 0;
  struct rusage usage {};
  pid_t ended = 0;
  while ((ended = ::wait4(pid_, &status, WNOHANG, &usage)) == 0 || (ended < 0 && errno == EINTR)) {
    if (std::chrono::steady_clock::now() > deadline)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == pid_) {
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.peak_rss_kib = usage.ru_maxrss;
  } else {
    // A job that did not end in time keeps the exit code -1.
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = 0;
  result.out = ReadAll(out_path_);
  result.err = ReadAll(err_path_);
  ::unlink(out_path_.c_str());
  ::unlink(err_path_.c_str());
  return result;
}

AgentResult Sandbox::Run(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) const {
  return Start(arguments, environment).Wait();
}

RunningAgent Sandbox::Start(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment,
                            const std::string& directory) const {
  return StartProgram(executable_, arguments, environment, directory);
}

AgentResult Sandbox::RunCtl(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment) const {
  // Beside the agent, where it finds the agent's settings file.
  const std::string ctl = dir_ + "lentarctl";
  if (!Exists("lentarctl")) {
    std::error_code error;
    fs::create_hard_link(LENTAR_CTL_BINARY, ctl, error);
    if (error)
      fs::copy_file(LENTAR_CTL_BINARY, ctl);
  }
  return StartProgram(ctl, arguments, environment, "").Wait();
}

RunningAgent Sandbox::StartProgram(const std::string& executable,
                                   const std::vector<std::string>& arguments,
                                   const std::map<std::string, std::string>& environment,
                                   const std::string& directory) const {
  // The agent sees none of the caller's printer choice and no print server of the system
  // (CUPS_SERVER names one that does not exist) unless `environment` gives them. An agent
  // run through a runner (Wine) keeps the caller's print server: the runner's printers are
  // the private ones that the caller set up for it.
  const bool through_runner = !FromEnvironment("LENTAR_TEST_RUNNER", "").empty();
  // Its home is the sandbox, so that the default PDF directory and the user's configuration
  // lie in it, and so does the machine's configuration: no configuration of the system's
  // reaches it.
  // Its runtime directory too, so that no session bus of the caller's reaches it.
  // Its language is the C locale's, with UTF-8 characters (which Wine takes for the
  // arguments' names of files), whatever the caller's.
  std::map<std::string, std::string> variables{{"HOME", dir_},
                                               {"XDG_CONFIG_HOME", dir_ + ".config"},
                                               {"XDG_RUNTIME_DIR", dir_},
                                               {"LENTAR_MACHINE_CONFIG", dir_ + "machine.conf"},
                                               {"LANG", "C.UTF-8"}};
  if (!through_runner)
    variables.emplace("CUPS_SERVER", dir_ + "no-print-server.sock");
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string name(entry.substr(0, entry.find('=')));
    const bool print_server = name.starts_with("CUPS_") && !through_runner;
    const bool language =
        name == "LANG" || name == "LANGUAGE" || name == "LOCPATH" || name.starts_with("LC_");
    if (!name.starts_with("LENTAR_") && !print_server && !language && name != "DISPLAY" &&
        name != "PRINTER" && name != "LPDEST" && name != "HOME" && !name.starts_with("XDG_") &&
        name != "DBUS_SESSION_BUS_ADDRESS") {
      variables.emplace(name, entry.substr(name.size() + 1));
    }
  }
  for (const auto& [name, value] : environment)
    variables.insert_or_assign(name, value);
  std::vector<std::string> env_strings;
  for (const auto& [name, value] : variables)
    env_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& s : env_strings)
    envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv_strings;
  if (through_runner)
    argv_strings.push_back(FromEnvironment("LENTAR_TEST_RUNNER", ""));
  argv_strings.push_back(executable);
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings)
    argv.push_back(s.data());
  argv.push_back(nullptr);

  const std::string out_path = dir_ + ".stdout";
  const std::string err_path = dir_ + ".stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  if (!directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  const int spawn_error =
      ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0)
    throw std::runtime_error("cannot start the agent");
  return RunningAgent(pid, out_path, err_path);
}

AgentResult Sandbox::Print(const std::string& spool,
                           std::map<std::string, std::string> environment) const {
  WriteFile("job.spl", spool);
  environment.try_emplace("LENTAR_PRINTER", "trace:-");
  return Run({"$", SpoolPath()}, environment);
}

}  // namespace lentar::testing
