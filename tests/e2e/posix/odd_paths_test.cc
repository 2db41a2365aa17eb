// Spool paths as a host or a user might hand them over: odd names, long names, and paths
// that are no regular file. The real agent prints what it can and erases only what it printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kSpool[] = "A\r\n";
constexpr char kTrace[] =
    "begin portrait 4961x7016 dpi=600\n"
    "text 0 0 65 font=-100,-58,400,0,0\n"
    "end\n";

// A relative path of `length` bytes made of directories of 100 characters.
std::string LongRelativePath(std::size_t length) {
  std::string path;
  while (path.size() + 101 < length)
    path += std::string(100, 'd') + "/";
  return path + std::string(length - path.size(), 'f');
}

TEST(OddPaths, SpoolFilesWithOddNamesArePrintedAndErased) {
  struct Case {
    const char* what;
    std::string path;  // relative to the agent's working directory, the sandbox
  };
  const Case cases[] = {
      {"blanks", "a spool file.spl"},
      {"a newline", "line\nbreak.spl"},
      {"a leading minus", "-job.spl"},
      {"a lone minus", "-"},
      {"bytes that are not UTF-8", "\xFF\xFE-\xE9\x80.spl"},
      {"more than 255 characters", LongRelativePath(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox sandbox;
    fs::create_directories(fs::path(sandbox.PathOf(c.path)).parent_path());
    sandbox.WriteFile(c.path, kSpool);
    const AgentResult result =
        sandbox.Start({"$", c.path}, {{"LENTAR_PRINTER", "trace:-"}}, sandbox.dir()).Wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, kTrace);
    EXPECT_FALSE(sandbox.Exists(c.path));
  }
}

TEST(OddPaths, PathsThatAreNoRegularFileAreReportedAndKept) {
  struct Case {
    const char* what;
    void (*make)(const Sandbox& sandbox, const std::string& path);
  };
  const Case cases[] = {
      {"a directory", [](const Sandbox&, const std::string& path) { fs::create_directory(path); }},
      {"a missing file", [](const Sandbox&, const std::string&) {}},
      {"a dangling symbolic link",
       [](const Sandbox& s, const std::string& path) {
         fs::create_symlink(s.PathOf("nowhere.spl"), path);
       }},
      {"a symbolic link to a directory",
       [](const Sandbox& s, const std::string& path) {
         fs::create_directory(s.PathOf("dir"));
         fs::create_symlink(s.PathOf("dir"), path);
       }},
      // Without a writer, opening it for reading would wait for ever.
      {"a FIFO", [](const Sandbox&, const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
      {"a symbolic link to a device",
       [](const Sandbox&, const std::string& path) { fs::create_symlink("/dev/zero", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox sandbox;
    const std::string path = sandbox.SpoolPath();
    c.make(sandbox, path);
    struct stat before;
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    const AgentResult result = sandbox.Run({"$", path}, {{"LENTAR_PRINTER", "trace:-"}});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "Lentar04: Chyba: Nemohu otevřít soubor " + path + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(sandbox.Exists("job.spl"), existed);
  }
}

TEST(OddPaths, ErasingASymbolicLinkLeavesItsTarget) {
  Sandbox sandbox;
  sandbox.WriteFile("target.spl", kSpool);
  fs::create_symlink(sandbox.PathOf("target.spl"), sandbox.SpoolPath());
  const AgentResult result =
      sandbox.Run({"$", sandbox.SpoolPath()}, {{"LENTAR_PRINTER", "trace:-"}});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, kTrace);
  EXPECT_FALSE(sandbox.Exists("job.spl"));
  EXPECT_EQ(sandbox.ReadFile("target.spl"), kSpool);
}

// A spool path with control characters in it reaches the terminal escaped: an escape
// sequence in it does not set the terminal's title, a newline does not begin a line.
TEST(OddPaths, AMessageAboutAPathWithControlCharactersShowsThemEscaped) {
  Sandbox sandbox;
  const std::string path = sandbox.dir() + "\x1b]0;PWNED\a\n.spl";
  const AgentResult result = sandbox.Run({"$", path}, {{"LENTAR_PRINTER", "trace:-"}});
  EXPECT_EQ(result.err, "Lentar04: Chyba: Nemohu otevřít soubor " + sandbox.dir() +
                            "\\x1b]0;PWNED\\x07\\x0a.spl\n");
  EXPECT_EQ(result.exit_code, 0);
}

// So does the news of a job printed into a PDF file for want of a printer: the file is
// named after the report, control characters and all, and the line names the file.
TEST(OddPaths, TheNewsOfAPdfFileNamedWithControlCharactersShowsThemEscaped) {
  Sandbox sandbox;
  const std::string name = "\x1b]0;PWNED\a\n";
  sandbox.WriteFile(name + ".spl", kSpool);
  const AgentResult result = sandbox.Run({"$", sandbox.PathOf(name + ".spl")}, {});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(sandbox.Exists("PDF/" + name + ".pdf"));
  EXPECT_EQ(result.err, "lentar: no CUPS printer (the print server at " +
                            sandbox.PathOf("no-print-server.sock") +
                            " cannot be reached: No such file or directory); printed to the PDF "
                            "file " +
                            sandbox.PathOf("PDF/") + "\\x1b]0;PWNED\\x07\\x0a.pdf\n");
}

TEST(OddPaths, AMessageAboutALongPathIsCutTo255Characters) {
  Sandbox sandbox;
  const std::string path = sandbox.dir() + LongRelativePath(300);
  const AgentResult result = sandbox.Run({"$", path}, {{"LENTAR_PRINTER", "trace:-"}});
  const std::string message = "Chyba: Nemohu otevřít soubor " + path;
  // The message's two characters beyond ASCII, "ř" and "í", take two bytes each.
  EXPECT_EQ(result.err, "Lentar04: " + message.substr(0, 257) + "\n");
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
}  // namespace lentar::testing
