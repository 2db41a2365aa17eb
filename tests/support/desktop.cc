#include "tests/support/desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace lentar::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWindowTimeout = std::chrono::seconds(15);
constexpr auto kToolTimeout = std::chrono::seconds(10);

// The environment of this process without DISPLAY, with `home` as HOME and as the
// runtime directory when it is given.
std::vector<std::string> EnvironmentWithoutDisplay(const std::string& home = "") {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const bool replaced =
        std::strncmp(*e, "HOME=", 5) == 0 || std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) == 0;
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && !(replaced && !home.empty()))
      result.emplace_back(*e);
  }
  if (!home.empty()) {
    result.push_back("HOME=" + home);
    result.push_back("XDG_RUNTIME_DIR=" + home);
  }
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings)
    result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Starts `arguments` from PATH with its standard streams on /dev/null, except its
// descriptor `pipe_fd` (1 for its output), which writes into a pipe whose reading end is
// `read_fd`. The child is ended when this process ends, however it ends. 0 when it cannot
// be started.
pid_t SpawnWithPipe(std::vector<std::string> arguments, std::vector<std::string> environment,
                    int pipe_fd, int& read_fd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return 0;
  const auto argv = Pointers(arguments);
  const auto envp = Pointers(environment);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
      ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::dup2(fds[1], pipe_fd);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return 0;
  }
  read_fd = fds[0];
  return pid;
}

// Everything written to `fd` until it is closed or, when `first_line` is set, until a line
// is complete; nullopt when `deadline` comes first.
std::optional<std::string> ReadUntil(int fd, Clock::time_point deadline, bool first_line) {
  std::string text;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd poll_fd{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&poll_fd, 1, static_cast<int>(left.count())) <= 0)
      return std::nullopt;
    char buffer[512];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0)
      return text;
    text.append(buffer, static_cast<std::size_t>(got));
    if (first_line && text.find('\n') != std::string::npos)
      return text.substr(0, text.find('\n'));
  }
}

void Stop(int pid) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
}

// Runs an X tool on this process's display and returns its output, or nullopt when it
// failed or did not end in time.
std::optional<std::string> RunTool(std::vector<std::string> arguments) {
  int out = -1;
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    environment.emplace_back(*e);
  const pid_t pid = SpawnWithPipe(std::move(arguments), std::move(environment), 1, out);
  if (pid == 0)
    return std::nullopt;
  std::optional<std::string> text = ReadUntil(out, Clock::now() + kToolTimeout, false);
  ::close(out);
  if (!text)
    ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return text;
}

std::string RegexOf(const std::string& text) {
  std::string regex = "^";
  for (const char c : text) {
    if (std::strchr(".[]()*+?{}|^$\\", c) != nullptr)
      regex += '\\';
    regex += c;
  }
  return regex + "$";
}

}  // namespace

const Desktop* Desktop::Shared(std::string& why) {
  static std::string failure;
  static const std::unique_ptr<Desktop> desktop = [] {
    std::unique_ptr<Desktop> started(new Desktop);
    if (!started->Start(failure))
      started.reset();
    return started;
  }();
  why = failure;
  return desktop.get();
}

std::unique_ptr<Desktop> Desktop::Own(std::string& why) {
  std::unique_ptr<Desktop> started(new Desktop);
  if (!started->Start(why))
    started.reset();
  return started;
}

void Desktop::EndDisplay() {
  Stop(xvfb_pid_);
  xvfb_pid_ = 0;
}

bool Desktop::Start(std::string& why) {
  int fd = -1;
  xvfb_pid_ =
      SpawnWithPipe({"Xvfb", "-displayfd", "3", "-screen", "0",
                     std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                     "-nolisten", "tcp", "-noreset"},
                    EnvironmentWithoutDisplay(), 3, fd);
  if (xvfb_pid_ == 0) {
    why = "Xvfb cannot be started (package xvfb)";
    return false;
  }
  // Xvfb picks a free display itself and reports its number.
  const auto number = ReadUntil(fd, Clock::now() + std::chrono::seconds(20), true);
  ::close(fd);
  if (!number || number->empty()) {
    why = "Xvfb did not report a display";
    return false;
  }
  display_ = ":" + *number;

  // The accessibility bus that the session bus starts keeps its socket in the runtime
  // directory: a private one, so that test processes do not share it.
  std::string home = (std::filesystem::temp_directory_path() / "lentar-desktop-XXXXXX").string();
  if (::mkdtemp(home.data()) == nullptr) {
    why = "no temporary directory for the session bus";
    return false;
  }
  home_ = home;
  bus_pid_ = SpawnWithPipe({"dbus-daemon", "--session", "--nofork", "--print-address=3"},
                           EnvironmentWithoutDisplay(home_), 3, fd);
  const auto address =
      bus_pid_ == 0 ? std::nullopt : ReadUntil(fd, Clock::now() + std::chrono::seconds(20), true);
  if (bus_pid_ != 0)
    ::close(fd);
  if (!address || address->empty()) {
    why = "no session bus for the accessibility tree (package dbus-daemon)";
    return false;
  }
  bus_address_ = *address;
  // The tools and the accessibility client of this process work on this desktop only.
  ::setenv("DISPLAY", display_.c_str(), 1);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_address_.c_str(), 1);
  return true;
}

Desktop::~Desktop() {
  Stop(bus_pid_);
  Stop(xvfb_pid_);
  if (!home_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(home_, error);
  }
}

std::map<std::string, std::string> Desktop::Environment() const {
  return {{"DISPLAY", display_},
          {"DBUS_SESSION_BUS_ADDRESS", bus_address_},
          {"GSETTINGS_BACKEND", "memory"}};
}

std::string Desktop::WaitForWindow(const std::string& title) const {
  const auto deadline = Clock::now() + kWindowTimeout;
  while (Clock::now() < deadline) {
    const auto found = RunTool({"xdotool", "search", "--onlyvisible", "--name", RegexOf(title)});
    if (found && !found->empty())
      return found->substr(0, found->find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

void Desktop::Press(const std::string& window, const std::string& keys) const {
  // Keys sent to a window with XSendEvent are ignored by GTK: the window gets the focus and
  // the keys are typed through XTEST.
  RunTool({"xdotool", "windowfocus", "--sync", window});
  std::vector<std::string> arguments{"xdotool", "key", "--delay", "200"};
  std::size_t from = 0;
  while (from < keys.size()) {
    const std::size_t blank = std::min(keys.find(' ', from), keys.size());
    arguments.push_back(keys.substr(from, blank - from));
    from = blank + 1;
  }
  RunTool(arguments);
}

WindowGeometry Desktop::Geometry(const std::string& window) const {
  WindowGeometry geometry;
  // Every field, the first too, after a line feed.
  std::string shell = "\n";
  shell += RunTool({"xdotool", "getwindowgeometry", "--shell", window}).value_or("");
  const std::pair<std::string, int*> fields[] = {{"\nX=", &geometry.x},
                                                 {"\nY=", &geometry.y},
                                                 {"\nWIDTH=", &geometry.width},
                                                 {"\nHEIGHT=", &geometry.height}};
  for (const auto& [name, value] : fields) {
    const std::size_t at = shell.find(name);
    if (at != std::string::npos) {
      const char* start = shell.data() + at + name.size();
      std::from_chars(start, shell.data() + shell.size(), *value);
    }
  }
  return geometry;
}

std::string Desktop::Describe(const std::string& title) const {
  const auto deadline = Clock::now() + kWindowTimeout;
  while (Clock::now() < deadline) {
    // A reader of its own for every look: one that hangs in the bus is ended and replaced.
    const auto description = RunTool({LENTAR_ACCESSIBLE_TREE, "lentar", title});
    if (description && !description->empty())
      return *description;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

void DesktopTest::SetUp() {
  std::string why;
  desktop_ = Desktop::Shared(why);
  if (desktop_ == nullptr)
    GTEST_SKIP() << why;
}

std::map<std::string, std::string> DesktopTest::AgentEnvironment() const {
  auto environment = desktop_->Environment();
  environment["HOME"] = sandbox_.dir();
  return environment;
}

bool DesktopTest::Press(const std::string& title, const std::string& keys) const {
  const std::string window = desktop_->WaitForWindow(title);
  if (!window.empty())
    desktop_->Press(window, keys);
  return !window.empty();
}

bool DesktopTest::WaitUntilShows(const std::string& title, const std::string& line) const {
  const auto deadline = Clock::now() + kWindowTimeout;
  do {
    std::istringstream shown(desktop_->Describe(title));
    for (std::string element; std::getline(shown, element);) {
      if (element.erase(0, element.find_first_not_of(' ')) == line)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Clock::now() < deadline);
  return false;
}

std::string DesktopTest::Answer(const std::string& title, const std::string& keys) const {
  const std::string window = desktop_->WaitForWindow(title);
  if (window.empty())
    return "";
  std::string description = desktop_->Describe(title);
  desktop_->Press(window, keys);
  return description;
}

std::string DesktopTest::MessageBox(const std::string& caption, const std::string& text) {
  return "alert '" + caption + "'\n  label '" + text + "'\n  push button 'OK'\n";
}

}  // namespace lentar::testing
