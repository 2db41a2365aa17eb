#include "backends/files/file_sink.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/command_output.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;
using backends::files::FileSink;

void Deliver(FileSink& sink, const std::string& bytes) {
  sink.BeginDocument();
  sink.Write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  sink.EndDocument();
}

// The names of the files in `directory` that begin with "report".
std::set<std::string> Names(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("report"))
      names.insert(name);
  }
  return names;
}

// The private temporary file becomes a document with the permissions of a new file under
// the process's file mode creation mask, which is left as it was.
TEST(FileSink, ADocumentHasThePermissionsOfANewFile) {
  struct Case {
    mode_t mask;
    mode_t mode;
  };
  const Case cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
  Sandbox sandbox;
  const mode_t original = ::umask(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ::umask(c.mask);
    FileSink sink(sandbox.dir(), "report");
    Deliver(sink, "one");
    const mode_t mask = ::umask(0);
    EXPECT_EQ(mask, c.mask);
    EXPECT_EQ(fs::status(sink.LastPath()).permissions(), static_cast<fs::perms>(c.mode));
    fs::remove(sink.LastPath());
  }
  ::umask(original);
}

// A base name too long for every document's name is cut, at a character, so that all of
// the job's documents get names within the file system's limit (255 bytes here), the first
// one too; a base name that leaves room for them all is kept.
TEST(FileSink, ALongBaseNameIsCutSoThatEveryDocumentGetsAName) {
  struct Case {
    const char* name;
    std::string base;
    std::string kept;  // the base of the names given
  };
  std::string accented;  // "ř" is two bytes
  for (int i = 0; i < 130; ++i)
    accented += "ř";
  const Case cases[] = {
      {"leaving room", std::string(240, 'r'), std::string(240, 'r')},
      {"251 bytes", std::string(251, 'r'), std::string(240, 'r')},
      {"300 bytes", std::string(300, 'r'), std::string(240, 'r')},
      {"accented", accented, accented.substr(0, 240)},
      {"accented, cut within a character", "x" + accented, "x" + accented.substr(0, 238)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    const std::string out = sandbox.PathOf("out");
    fs::create_directory(out);
    FileSink sink(out, c.base);
    for (int i = 0; i < 3; ++i)
      Deliver(sink, "document " + std::to_string(i));
    EXPECT_EQ(Listing(out),
              (std::vector<std::string>{c.kept + "-2.pdf", c.kept + "-3.pdf", c.kept + ".pdf"}));
  }
}

// Every document tries the names from the one after the last it took, so a job of n
// documents asks for about n names, not n²/2; the names taken before the job are skipped.
TEST(FileSink, NamesEachDocumentFromTheNameAfterThePreviousOne) {
  Sandbox sandbox;
  sandbox.WriteFile("report.pdf", "old 1");
  sandbox.WriteFile("report-3.pdf", "old 3");
  int asked = 0;
  FileSink sink(sandbox.dir(), [&asked](int n) {
    ++asked;
    return n == 1 ? std::string("report.pdf") : "report-" + std::to_string(n) + ".pdf";
  });
  constexpr int kDocuments = 2000;
  for (int i = 0; i < kDocuments; ++i)
    Deliver(sink, "document " + std::to_string(i));
  EXPECT_EQ(asked, kDocuments + 2);
  EXPECT_EQ(sink.LastNumber(), kDocuments + 2);
  EXPECT_EQ(sandbox.ReadFile("report.pdf"), "old 1");
  EXPECT_EQ(sandbox.ReadFile("report-3.pdf"), "old 3");
  EXPECT_EQ(sandbox.ReadFile("report-2.pdf"), "document 0");
  EXPECT_EQ(sandbox.ReadFile("report-4.pdf"), "document 1");
  EXPECT_EQ(Names(sandbox.dir()).size(), static_cast<std::size_t>(kDocuments + 2));
}

// A job's temporary files that a killed job left: those older than a day that no job holds
// open are removed by the next job in the directory; the others stay.
TEST(FileSink, RemovesTheOldTemporaryFilesOfKilledJobs) {
  Sandbox sandbox;
  const auto two_days_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
  struct Case {
    const char* name;
    bool old;
    bool held_open;
    bool removed;
  };
  const Case cases[] = {
      {".lentar-AAAAAA.part", true, false, true}, {".lentar-BBBBBB.part", false, false, false},
      {".lentar-CCCCCC.part", true, true, false}, {"lentar-DDDDDD.part", true, false, false},
      {".lentar-EEEEEE.pdf", true, false, false},
  };
  std::vector<int> held;
  for (const Case& c : cases) {
    sandbox.WriteFile(c.name, "left");
    if (c.old)
      fs::last_write_time(sandbox.PathOf(c.name), two_days_ago);
    if (c.held_open) {
      held.push_back(::open(sandbox.PathOf(c.name).c_str(), O_RDONLY));
      ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
    }
  }
  FileSink sink(sandbox.dir(), "report");
  Deliver(sink, "new");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sandbox.Exists(c.name), !c.removed);
  }
  for (const int fd : held)
    ::close(fd);
}

// A job of its own process: the sweep is done once a process anyway.
void DeliverAsJob(const std::string& directory, const std::string& records) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileSink sink(directory, "report", records);
    Deliver(sink, "new");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// With a record of the last sweep, a job within the day reads nothing of the directory: an
// old file left after the sweep stays until the record is a day old. Where the record's
// directory is a link, every job sweeps.
TEST(FileSink, SweepsADirectoryAtMostOnceADayWhereItKeepsARecord) {
  Sandbox sandbox;
  fs::create_directories(sandbox.PathOf("out"));
  fs::create_directories(sandbox.PathOf("cache/elsewhere"));
  fs::create_symlink(sandbox.PathOf("cache/elsewhere"), sandbox.PathOf("cache/link"));
  const std::string out = sandbox.PathOf("out");
  const std::string records = sandbox.PathOf("cache/lentar/swept");
  const std::string left = "out/.lentar-AAAAAA.part";
  const auto now = fs::file_time_type::clock::now();
  const auto plant = [&] {
    sandbox.WriteFile(left, "left");
    fs::last_write_time(sandbox.PathOf(left), now - std::chrono::hours(48));
  };

  DeliverAsJob(out, records);
  ASSERT_TRUE(fs::is_directory(records));
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(records))
    kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1U);
  plant();
  DeliverAsJob(out, records);
  EXPECT_TRUE(sandbox.Exists(left));
  fs::last_write_time(kept.front(), now - std::chrono::hours(25));
  DeliverAsJob(out, records);
  EXPECT_FALSE(sandbox.Exists(left));

  plant();
  DeliverAsJob(out, sandbox.PathOf("cache/link"));
  EXPECT_FALSE(sandbox.Exists(left));
  plant();
  DeliverAsJob(out, sandbox.PathOf("cache/link"));
  EXPECT_FALSE(sandbox.Exists(left));
  EXPECT_TRUE(fs::is_empty(sandbox.PathOf("cache/elsewhere")));
}

// A document kept without a name stays hidden until it is named, never onto a file that is
// there, and goes with the sink when it has no name.
TEST(FileSink, AKeptDocumentIsNamedOnlyWhenAskedAndReplacesNothing) {
  Sandbox sandbox;
  const std::string& dir = sandbox.dir();
  std::ofstream(dir + "report-old.pdf") << "old";
  {
    FileSink sink(dir, "report");
    for (const char* bytes : {"first", "second"}) {
      sink.BeginDocument();
      sink.Write(reinterpret_cast<const unsigned char*>(bytes), std::strlen(bytes));
      sink.KeepDocument();
    }
    EXPECT_EQ(Names(dir), std::set<std::string>{"report-old.pdf"});
    EXPECT_EQ(sink.NameKept(0, dir + "report-old.pdf"), EEXIST);
    EXPECT_EQ(sink.NameKept(0, dir + "report-new.pdf"), 0);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"report-new.pdf", "report-old.pdf"}));
  }
  // The second was never named: nothing of it stays.
  EXPECT_EQ(Names(dir), (std::set<std::string>{"report-new.pdf", "report-old.pdf"}));
  std::ifstream old(dir + "report-old.pdf");
  std::string text;
  std::getline(old, text);
  EXPECT_EQ(text, "old");
  std::ifstream named(dir + "report-new.pdf");
  std::getline(named, text);
  EXPECT_EQ(text, "first");
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".lentar-")) << entry.path();
}

// An exFAT file system, made in an image file and mounted through FUSE for the test. Only
// where the test runs as root with a loop device, FUSE and the exFAT tools.
class MountedExfat {
 public:
  MountedExfat() {
    if (::geteuid() != 0) {
      skip_reason_ = "mounting a file system needs root";
      return;
    }
    for (const char* tool : {"/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse"}) {
      if (::access(tool, X_OK) != 0) {
        skip_reason_ = std::string(tool) + " is not installed";
        return;
      }
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      skip_reason_ = "/dev/fuse cannot be opened";
      return;
    }
    image_ = sandbox_.PathOf("exfat.img");
    mount_point_ = sandbox_.PathOf("mnt");
    fs::create_directory(mount_point_);
    try {
      CommandOutput("truncate -s 16M " + ShellQuoted(image_) + " && mkfs.exfat " +
                    ShellQuoted(image_) + " >/dev/null 2>&1");
      device_ = CommandOutput("losetup -f --show " + ShellQuoted(image_) + " 2>&1");
      if (!device_.empty() && device_.back() == '\n')
        device_.pop_back();
      CommandOutput("mount.exfat-fuse " + ShellQuoted(device_) + " " + ShellQuoted(mount_point_) +
                    " >/dev/null 2>&1");
      mounted_ = true;
    } catch (const std::exception& error) {
      skip_reason_ = std::string("the exFAT image cannot be mounted: ") + error.what();
    }
  }
  ~MountedExfat() {
    if (mounted_)
      std::system(("fusermount -u " + ShellQuoted(mount_point_) + " 2>/dev/null").c_str());
    if (!device_.empty() && device_.starts_with("/dev/"))
      std::system(("losetup -d " + ShellQuoted(device_) + " 2>/dev/null").c_str());
  }
  MountedExfat(const MountedExfat&) = delete;
  MountedExfat& operator=(const MountedExfat&) = delete;

  const std::string& skip_reason() const { return skip_reason_; }
  const std::string& dir() const { return mount_point_; }

 private:
  Sandbox sandbox_;
  std::string image_;
  std::string mount_point_;
  std::string device_;
  std::string skip_reason_;
  bool mounted_ = false;
};

// exFAT and FAT have no hard links: each name is reserved by creating it, and the finished
// document renamed onto it, still without ever replacing a file.
TEST(FileSink, NamesDocumentsOnAFileSystemWithoutHardLinks) {
  MountedExfat exfat;
  if (!exfat.skip_reason().empty())
    GTEST_SKIP() << exfat.skip_reason();
  ASSERT_NE(::link((exfat.dir() + "/.").c_str(), (exfat.dir() + "/x").c_str()), 0);
  std::ofstream(exfat.dir() + "/report-2.pdf") << "old 2";
  FileSink sink(exfat.dir(), "report");
  for (const char* bytes : {"first", "second", "third"})
    Deliver(sink, bytes);
  EXPECT_EQ(Names(exfat.dir()),
            (std::set<std::string>{"report.pdf", "report-2.pdf", "report-3.pdf", "report-4.pdf"}));
  std::ifstream old(exfat.dir() + "/report-2.pdf");
  std::string text;
  std::getline(old, text);
  EXPECT_EQ(text, "old 2");
  EXPECT_EQ(sink.LastPath(), exfat.dir() + "/report-4.pdf");
}

}  // namespace
}  // namespace lentar::testing
