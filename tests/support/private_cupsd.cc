/*
 * Runs a real cupsd as a child process for the tests, with its configuration, spool, logs and
 * socket below one temporary directory. The constructor picks the directory and port, writes the
 * configuration and launches the server, in that order, since each step uses what the one before
 * left. Launch returns once the socket takes connections, or records a skip reason if the child
 * ended first. Jobs flow from clients through cupsd to a capture backend that leaves files in the
 * "out" directory, and the accessors read those files and the server's own back. The child's pid
 * is the shared state: at or below zero there is no server, and the methods that send signals do
 * nothing.
 */
#include "tests/support/private_cupsd.h"

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "tests/support/command_output.h"

extern char** environ;

namespace lentar::testing {
namespace fs = std::filesystem;
namespace {

constexpr char kCupsd[] = "/usr/sbin/cupsd";
constexpr char kDriverDaemon[] = "/usr/lib/cups/daemon/cups-driverd";
constexpr char kGenericDriver[] = "drv:///sample.drv/generic.ppd";

void Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::trunc);
  file << text;
  // A failed open leaves the stream failed too, so this test also catches a missing directory.
  if (!file)
    throw std::runtime_error("cannot write " + path);
}

// A file that does not exist reads as an empty string, without an error. JobRecord relies on this
// to poll for a record not yet written.
std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool Answers(const std::string& socket_path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte less than the array is copied, so the zeroed struct keeps its terminating null.
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// A TCP port on the loopback address that nothing listens on now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still zero here, which lets the kernel choose a free one; getsockname then reads
  // back which it chose.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

// The PPD that CUPS's generic PostScript driver makes, compiled once per test process: it
// takes half a second.
const std::string& GenericPpd() {
  static const std::string ppd = [] {
    std::string text =
        CommandOutput(std::string(kDriverDaemon) + " cat " + kGenericDriver + " 2>/dev/null");
    // The command's error output is dropped, so a driver that failed shows only by this line
    // missing. A throw leaves the static uninitialised, and the next call tries again.
    if (text.find("*DefaultPageSize: Letter") == std::string::npos)
      throw std::runtime_error(std::string("cannot make the PPD of ") + kGenericDriver);
    return text;
  }();
  return ppd;
}

// `ppd` with the defaults of `keywords` set to `value`, as lpadmin's -o KEYWORD=VALUE leaves
// them.
std::string WithDefault(std::string ppd, std::initializer_list<const char*> keywords,
                        const std::string& value) {
  for (const char* keyword : keywords) {
    const std::string line = std::string("*Default") + keyword + ": ";
    const auto at = ppd.find(line);
    if (at == std::string::npos)
      continue;
    // Only the value up to the line's end is replaced, and only at the keyword's first place: with
    // "PageSize" and "A4", "*DefaultPageSize: Letter" becomes "*DefaultPageSize: A4". Keywords the
    // PPD lacks are passed over.
    const auto start = at + line.size();
    ppd.replace(start, ppd.find('\n', start) - start, value);
  }
  return ppd;
}

// One "NAME VALUE" line for each pair.
std::string Directives(std::initializer_list<std::pair<const char*, std::string>> directives) {
  // A list of pairs, not a map, keeps the order and lets a name come twice, as Listen does in
  // cupsd.conf.
  std::string text;
  for (const auto& [name, value] : directives)
    text += std::string(name) + " " + value + "\n";
  return text;
}

std::string Queue(const std::string& name, const std::string& device, const std::string& policy,
                  const char* accepting = "Yes", const char* state = "Idle") {
  const std::string tag = name == "cap" ? "DefaultPrinter" : "Printer";
  return "<" + tag + " " + name + ">\n" +
         Directives({{"Info", name},
                     {"DeviceURI", device},
                     {"State", state},
                     {"Accepting", accepting},
                     {"ErrorPolicy", policy}}) +
         "</" + tag + ">\n";
}

}  // namespace

PrivateCupsd::PrivateCupsd() {
  if (::access(kCupsd, X_OK) != 0) {
    // dir_ stays empty and pid_ stays -1, so Stop, Restart and the destructor have nothing to do.
    skip_reason_ = std::string("cupsd cannot start: ") + kCupsd + " is not installed";
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "lentar-cups-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the name it made is in `pattern` afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  dir_ = pattern + "/";
  port_ = FreePort();
  WriteConfiguration();
  Launch();
}

void PrivateCupsd::Launch() {
  const std::string conf = dir_ + "etc/cupsd.conf";
  const std::string files_conf = dir_ + "etc/cups-files.conf";
  const std::string log = dir_ + "log/cupsd.out";
  // The server's own configuration is given by its arguments, never by the variables that
  // point this process's clients at the shared server.
  std::vector<char*> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, 5) != "CUPS_")
      environment.push_back(*e);
  }
  environment.push_back(nullptr);
  const pid_t parent = ::getpid();
  // The death signal set in the child is tied to the thread that forks, not to the whole process:
  // the server ends when that thread does.
  pid_ = ::fork();
  if (pid_ < 0)
    throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The server ends with the test process, even one that crashes.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal would come. The child then already
    // has another parent, which this comparison detects.
    if (::getppid() != parent)
      ::_exit(1);
    std::freopen(log.c_str(), "w", stdout);
    ::dup2(STDOUT_FILENO, STDERR_FILENO);
    // With -f cupsd stays in the foreground, so pid_ remains the server's own pid for kill and
    // waitpid.
    const char* const argv[] = {kCupsd, "-f", "-c", conf.c_str(), "-s", files_conf.c_str(),
                                nullptr};
    ::execve(kCupsd, const_cast<char* const*>(argv), environment.data());
    ::_exit(127);
  }
  WaitUntilAnswering();
}

void PrivateCupsd::Restart() {
  if (pid_ <= 0)
    return;
  // End returns only when the old server is gone, so the new one does not compete with it for the
  // socket, port and spool. A frozen server must be thawed first: a stopped process does not act
  // on SIGTERM, and the wait would not end.
  End(SIGTERM);
  Launch();
}

PrivateCupsd::~PrivateCupsd() {
  // The server must be gone before its directory is removed, or it could still write there.
  Stop();
  if (!dir_.empty()) {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(dir_, error);
  }
}

PrivateCupsd& PrivateCupsd::Shared() {
  static PrivateCupsd server;
  // Being static, this runs once, after the server is constructed. When the server could not
  // start, the process's environment stays as it was.
  static const bool exported = [] {
    if (!server.skip_reason().empty())
      return false;
    for (const auto& [name, value] : server.ClientEnvironment())
      ::setenv(name.c_str(), value.c_str(), 1);
    return true;
  }();
  static_cast<void>(exported);
  return server;
}

std::map<std::string, std::string> PrivateCupsd::ClientEnvironment() const {
  return {{"CUPS_SERVER", server()}, {"CUPS_SERVERROOT", dir_ + "client"}};
}

void PrivateCupsd::WriteConfiguration() const {
  for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state/certs", "log", "bin/backend"})
    fs::create_directories(dir_ + sub);
  fs::create_directory(dir_ + "out");
  fs::create_directory(dir_ + "client");
  // mkdtemp lets only the owner in. Processes running as another user, such as the print user,
  // must be able to pass through to the files below.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir_ + "out", fs::perms::all | fs::perms::sticky_bit);
  // ServerBin names this private "bin", so the system's programs are linked into it. "backend" is
  // left out and is a real directory, which makes "capture" the only device backend the server
  // finds.
  for (const char* sub : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
    fs::create_directory_symlink(std::string("/usr/lib/cups/") + sub, dir_ + "bin/" + sub);
  // As root, cupsd runs a backend that only its owner may run as root, and others as the
  // unprivileged print user.
  const std::string backend = dir_ + "bin/backend/capture";
  fs::copy_file(LENTAR_TEST_SUPPORT "/capture_backend.sh", backend);
  fs::permissions(backend, fs::perms::owner_all);
  // cupsd finds a queue's PPD by the queue's name, so the file must be called a5q.ppd for the
  // queue a5q.
  fs::copy_file(LENTAR_FIXTURES "/a5_uneven_margins.ppd", dir_ + "etc/ppd/a5q.ppd");
  // a4q's printer has its duplexer installed (the driver's Option1), so it prints two-sided.
  Write(
      dir_ + "etc/ppd/a4q.ppd",
      WithDefault(WithDefault(GenericPpd(),
                              {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"}, "A4"),
                  {"Option1"}, "True"));
  Write(dir_ + "etc/ppd/ltq.ppd", GenericPpd());

  Write(dir_ + "etc/cupsd.conf",
        Directives({{"LogLevel", "debug"},
                    {"Listen", server()},
                    {"Listen", "127.0.0.1:" + std::to_string(port_)},
                    {"Browsing", "Off"},
                    {"WebInterface", "No"},
                    // Completed jobs stay known, so that their outcome can be asked for.
                    {"PreserveJobHistory", "Yes"},
                    // Each job's record is written within a second (JobRecord).
                    {"DirtyCleanInterval", "1"}}) +
            // Local clients only, and no limits: every operation without authentication.
            "<Location />\n  Order Allow,Deny\n  Allow @LOCAL\n  Allow 127.0.0.1\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order Deny,Allow\n  </Limit>\n</Policy>\n");
  // getgrgid gives null when the group id has no entry in the group database.
  const group* own_group = ::getgrgid(::getgid());
  Write(dir_ + "etc/cups-files.conf",
        Directives({{"Printcap", dir_ + "printcap"},
                    {"SystemGroup", own_group != nullptr ? own_group->gr_name : "root"},
                    {"ServerRoot", dir_ + "etc"},
                    {"StateDir", dir_ + "state"},
                    {"CacheDir", dir_ + "cache"},
                    {"ServerBin", dir_ + "bin"},
                    {"DataDir", "/usr/share/cups"},
                    {"DocumentRoot", "/usr/share/cups/doc-root"},
                    {"RequestRoot", dir_ + "spool"},
                    {"TempDir", dir_ + "spool/tmp"},
                    {"AccessLog", dir_ + "log/access_log"},
                    {"ErrorLog", dir_ + "log/error_log"},
                    {"PageLog", dir_ + "log/page_log"}}));
  // cupsd takes the URI's scheme as the name of the backend program, so "capture" here must match
  // the file copied into bin/backend.
  const std::string capture = "capture:" + dir_ + "out";
  Write(dir_ + "etc/printers.conf",
        Queue("cap", capture, "abort-job") + Queue("failq", capture + "?fail", "abort-job") +
            Queue("stopq", capture + "?fail", "stop-printer") +
            Queue("heldq", capture + "?fail", "retry-job") +
            Queue("connq", capture + "?connect-fail", "abort-job") +
            Queue("slowq", capture + "?slow", "abort-job") + Queue("a5q", capture, "abort-job") +
            Queue("a4q", capture, "abort-job") + Queue("ltq", capture, "abort-job") +
            Queue("closedq", capture, "abort-job", "No") +
            Queue("disabledq", capture, "abort-job", "Yes", "Stopped"));
}

void PrivateCupsd::WaitUntilAnswering() {
  using namespace std::chrono_literals;
  // cupsd answers within milliseconds; the bound only keeps a hung start from hanging the test.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (Answers(server()))
      return;
    int status = 0;
    // With WNOHANG this gives 0 while the child runs. Once it gives the pid, the child is reaped
    // and the number may be reused, so pid_ is reset to keep End from signalling a stranger.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      skip_reason_ =
          "cupsd cannot start: " + Read(dir_ + "log/cupsd.out") + Read(dir_ + "log/error_log");
      return;
    }
    std::this_thread::sleep_for(10ms);
  }
  throw std::runtime_error("cupsd started but does not answer on " + server());
}

std::vector<CapturedJob> PrivateCupsd::Jobs() const {
  std::vector<CapturedJob> jobs;
  for (const auto& entry : fs::directory_iterator(capture_directory())) {
    const fs::path& path = entry.path();
    if (path.extension() != ".out")
      continue;
    CapturedJob job;
    // For "job-12.out" the stem is "job-12", and cutting the four characters of "job-" leaves
    // "12".
    const std::string id = path.stem().string().substr(std::string_view("job-").size());
    std::from_chars(id.data(), id.data() + id.size(), job.id);
    job.bytes = Read(path);
    job.title = Read(fs::path(path).replace_extension(".title"));
    job.options = Read(fs::path(path).replace_extension(".options"));
    job.copies = Read(fs::path(path).replace_extension(".copies"));
    jobs.push_back(std::move(job));
  }
  // Directory order is unspecified. Comparing numbers puts job 9 before job 10, which comparing
  // file names would not.
  std::sort(jobs.begin(), jobs.end(),
            [](const CapturedJob& a, const CapturedJob& b) { return a.id < b.id; });
  return jobs;
}

std::string PrivateCupsd::JobRecord(int id, std::string_view awaited) const {
  char name[16];
  // The id is padded to five digits: job 7 has the record c00007.
  std::snprintf(name, sizeof name, "c%05d", id);
  const std::string path = dir_ + "spool/" + name;
  // The server writes the record a second after the job's last change.
  std::string record;
  // Sixty waits of 50 ms make the three seconds. When they run out, the last text read is returned
  // even without `awaited`, so the caller must check it.
  for (int i = 0; i < 60 && (record = Read(path)).find(awaited) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return record;
}

std::string PrivateCupsd::PageLog() const {
  return Read(dir_ + "log/page_log");
}

void PrivateCupsd::Stop() {
  // SIGKILL also ends a frozen server, so neither Stop nor the destructor needs a Thaw first.
  End(SIGKILL);
}

void PrivateCupsd::End(int signal) {
  // This guard matters: kill with pid -1 would signal every process this user may signal.
  if (pid_ <= 0)
    return;
  ::kill(pid_, signal);
  // A signal handled by the test process can interrupt the wait, which is then taken up again.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace lentar::testing

namespace lentar::testing {

void PrivateCupsd::Freeze() {
  // While the server is stopped, the kernel still completes connections into the listening
  // socket's queue, so Answers would be true for it.
  if (pid_ > 0)
    ::kill(pid_, SIGSTOP);
}

void PrivateCupsd::Thaw() {
  if (pid_ > 0)
    ::kill(pid_, SIGCONT);
}

}  // namespace lentar::testing
