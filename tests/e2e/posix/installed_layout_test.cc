// The agent laid out as the package installs it: started by its name through a link on PATH
// (/usr/bin/lentar), it finds its settings and its GTK module beside the real executable
// (/usr/lib/lentar), and reads a settings file that is itself a link to the administrator's
// (/etc/lentar/LENTAR98.INI); its message catalogues beside it too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/agent_run.h"
#include "tests/support/command_output.h"
#include "tests/support/desktop_language.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

class InstalledLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(sandbox_.PathOf("bin"));
    fs::create_directory(sandbox_.PathOf("etc"));
    fs::create_symlink(sandbox_.PathOf("lentar"), sandbox_.PathOf("bin/lentar"));
    fs::create_hard_link(fs::path(LENTAR_BINARY).parent_path() / "lentar_gtk.so",
                         sandbox_.PathOf("lentar_gtk.so"));
    // The settings beside the link are not the agent's.
    sandbox_.WriteFile("bin/LENTAR98.INI", "100,0,5,1,0");
  }

  // Runs `lentar ARGUMENTS` from PATH in the directory bin/, with nothing of the caller's
  // environment but `variables`; returns what it wrote on standard output and error.
  std::string RunFromPath(const std::string& variables, const std::string& arguments) const {
    return CommandOutput("cd " + ShellQuoted(sandbox_.PathOf("bin")) + " && env -i PATH=" +
                         ShellQuoted(sandbox_.PathOf("bin") + ":/usr/bin:/bin") +
                         " CUPS_SERVER=" + ShellQuoted(sandbox_.PathOf("no-server.sock")) + " " +
                         variables + " lentar " + arguments + " 2>&1");
  }

  Sandbox sandbox_;
};

TEST_F(InstalledLayout, ReadsTheSettingsBesideTheRealExecutableThroughALink) {
  sandbox_.WriteFile("etc/LENTAR98.INI", "97,0,1,0,0");
  fs::create_symlink(sandbox_.PathOf("etc/LENTAR98.INI"), sandbox_.PathOf("LENTAR98.INI"));
  sandbox_.WriteFile("job.spl", "A\r\n");
  EXPECT_EQ(RunFromPath("LENTAR_PRINTER=trace:-", "'$' " + ShellQuoted(sandbox_.SpoolPath())),
            "begin portrait 4961x7016 dpi=600\n"
            "text 236 0 65 font=-100,-58,400,0,0\n"
            "end\n");
  EXPECT_FALSE(sandbox_.Exists("job.spl"));
}

// lentar.exe under Wine names its own directory for the job it hands over; the settings beside
// the agent are not the job's then.
TEST_F(InstalledLayout, ReadsTheSettingsOfTheDirectoryThatTheEnvironmentNames) {
  sandbox_.WriteFile("etc/LENTAR98.INI", "97,0,1,0,0");
  sandbox_.WriteFile("LENTAR98.INI", "150,3,0,1,0");
  sandbox_.WriteFile("job.spl", "A\r\n");
  EXPECT_EQ(RunFromPath("LENTAR_PRINTER=trace:- LENTAR_SETTINGS_DIRECTORY=" +
                            ShellQuoted(sandbox_.PathOf("etc")),
                        "'$' " + ShellQuoted(sandbox_.SpoolPath())),
            "begin portrait 4961x7016 dpi=600\n"
            "text 236 0 65 font=-100,-58,400,0,0\n"
            "end\n");
}

// A display on which no X server listens.
std::string SilentDisplay() {
  int number = 4000 + static_cast<int>(::getpid() % 1000);
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
    ++number;
  std::string display = ":";
  display += std::to_string(number);
  return display;
}

TEST_F(InstalledLayout, LoadsTheGtkModuleBesideTheRealExecutable) {
  // With a display named, the usage message loads the module, which finds no server there
  // and leaves the message to standard error, captioned with the real executable's name.
  const std::string output = RunFromPath("LD_DEBUG=files DISPLAY=" + SilentDisplay(), "");
  EXPECT_NE(output.find("file=" + sandbox_.PathOf("lentar_gtk.so") + " "), std::string::npos)
      << output;
  EXPECT_NE(output.find("lentar: Pro tisk z programu VERMIO.\n"), std::string::npos) << output;
}

// The catalogues beside the real executable (locale/LANGUAGE/LC_MESSAGES/lentar.mo) go
// before those the build made.
TEST_F(InstalledLayout, TakesTheCataloguesBesideTheRealExecutable) {
  fs::create_directories(sandbox_.PathOf("locale/cs/LC_MESSAGES"));
  sandbox_.WriteFile("cs.po",
                     "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "msgid \"Printing failed. Please pass this message on to your "
                     "administrator.\"\nmsgstr \"Z katalogu vedle programu.\"\n");
  CommandOutput("msgfmt -o " + ShellQuoted(sandbox_.PathOf("locale/cs/LC_MESSAGES/lentar.mo")) +
                " " + ShellQuoted(sandbox_.PathOf("cs.po")));
  sandbox_.WriteFile("job.spl", "A\r\n");
  std::string language;
  for (const auto& [name, value] : DesktopLanguage(kCzech))
    language += name + "=" + ShellQuoted(value) + " ";
  // (The generic report's exit code, 1, is left to the other tests of it.)
  EXPECT_EQ(RunFromPath(language + "LENTAR_PRINTER=nonsense:x",
                        "'$' " + ShellQuoted(sandbox_.SpoolPath()) + " 2>&1 || true"),
            "Application Error: Z katalogu vedle programu.\n\nunknown printer \"nonsense:x\"\n");
}

}  // namespace
}  // namespace lentar::testing
