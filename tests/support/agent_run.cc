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

bool WaitUntilOpen(pid_t pid, const std::string& path) {
  const std::string proc = "/proc/" + std::to_string(pid);
  for (;;) {
    std::ifstream stat(proc + "/stat");
    std::string pid_field, name, state;
    stat >> pid_field >> name >> state;
    if (!stat || state == "Z")
      return false;
    std::error_code error;
    for (const auto& fd : fs::directory_iterator(proc + "/fd", error)) {
      if (fs::read_symlink(fd.path(), error) == path)
        return true;
    }
    ::usleep(1000);
  }
}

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
  return StartProgram(executable_, arguments, environment, AgentStart{directory, {}, {}, {}, {}});
}

RunningAgent Sandbox::Start(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment,
                            const AgentStart& how) const {
  return StartProgram(executable_, arguments, environment, how);
}

AgentResult Sandbox::RunCtl(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment,
                            const AgentStart& how) const {
  // Beside the agent, where it finds the agent's settings file.
  const std::string ctl = dir_ + "lentarctl";
  if (!Exists("lentarctl")) {
    std::error_code error;
    fs::create_hard_link(LENTAR_CTL_BINARY, ctl, error);
    if (error)
      fs::copy_file(LENTAR_CTL_BINARY, ctl);
  }
  return StartProgram(ctl, arguments, environment, how).Wait();
}

RunningAgent Sandbox::StartProgram(const std::string& executable,
                                   const std::vector<std::string>& arguments,
                                   const std::map<std::string, std::string>& environment,
                                   const AgentStart& how) const {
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

  std::vector<std::string> argv_strings = how.runner;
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
  const auto closed = [&](int fd) {
    return std::find(how.closed_descriptors.begin(), how.closed_descriptors.end(), fd) !=
           how.closed_descriptors.end();
  };
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::pair<int, std::string> standard[] = {{0, "/dev/null"}, {1, out_path}, {2, err_path}};
  for (const auto& [fd, path] : standard) {
    if (closed(fd))
      posix_spawn_file_actions_addclose(&actions, fd);
    else
      posix_spawn_file_actions_addopen(&actions, fd, path.c_str(),
                                       fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  if (!how.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, how.directory.c_str());
  // The signals: those to be ignored are ignored here for the moment of the start, which the
  // agent inherits with the others that the caller ignores, but for the termination signals,
  // which begin at their default unless asked; it holds back only those asked.
  sigset_t blocked;
  sigset_t defaults;
  sigemptyset(&blocked);
  sigemptyset(&defaults);
  for (const int signal : how.blocked_signals)
    sigaddset(&blocked, signal);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    sigaddset(&defaults, signal);
  std::vector<std::pair<int, struct sigaction>> saved;
  for (const int signal : how.ignored_signals) {
    sigdelset(&defaults, signal);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    saved.emplace_back(signal, ignore);
    ::sigaction(signal, &ignore, &saved.back().second);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setsigmask(&attributes, &blocked);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  pid_t pid = 0;
  const int spawn_error =
      ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  for (const auto& [signal, previous] : saved)
    ::sigaction(signal, &previous, nullptr);
  posix_spawnattr_destroy(&attributes);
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
