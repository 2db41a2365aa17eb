#include "tests/support/agent_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace lentar::testing {
namespace fs = std::filesystem;

Sandbox::Sandbox() {
  std::string pattern = (fs::temp_directory_path() / "lentar-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  dir_ = pattern + "/";
  // The agent finds its settings beside its own executable, so every sandbox gets a link
  // of its own (a copy where links are not possible).
  std::error_code error;
  fs::create_hard_link(LENTAR_BINARY, dir_ + "lentar", error);
  if (error)
    fs::copy_file(LENTAR_BINARY, dir_ + "lentar");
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
  std::ifstream file(PathOf(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool Sandbox::Exists(const std::string& name) const {
  struct stat info;
  return ::lstat(PathOf(name).c_str(), &info) == 0;
}

AgentResult Sandbox::Run(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) const {
  return Finish(Start(arguments, environment));
}

pid_t Sandbox::Start(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment,
                     const std::string& directory) const {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LENTAR_", 7) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) {
      env_strings.emplace_back(*e);
    }
  }
  for (const auto& [name, value] : environment)
    env_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& s : env_strings)
    envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv_strings{dir_ + "lentar"};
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
  const int spawn_error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0)
    throw std::runtime_error("cannot start the agent");
  return pid;
}

AgentResult Sandbox::Finish(pid_t pid) const {
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  AgentResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peak_rss_kib = usage.ru_maxrss;
  result.out = ReadFile(".stdout");
  result.err = ReadFile(".stderr");
  ::unlink(PathOf(".stdout").c_str());
  ::unlink(PathOf(".stderr").c_str());
  return result;
}

AgentResult Sandbox::Print(const std::string& spool,
                           std::map<std::string, std::string> environment) const {
  WriteFile("job.spl", spool);
  environment.try_emplace("LENTAR_PRINTER", "trace:-");
  return Run({"$", SpoolPath()}, environment);
}

}  // namespace lentar::testing
