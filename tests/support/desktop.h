// A private desktop for tests of the agent's windows: an X server (Xvfb) on a free display
// and a session bus that carries the windows' accessibility tree. Windows are found and
// keys pressed with xdotool; what a window shows is read through accessibility (AT-SPI).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Desktop {
 public:
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 1024;

  // The desktop of this test process, started on first use and stopped when the process
  // ends. Null when it cannot be started, with the reason in `why`.
  static const Desktop* Shared(std::string& why);
  // A desktop of the caller's own, for a test that ends its X server; null when it cannot
  // be started, with the reason in `why`. The test process's tools work on it from then on.
  static std::unique_ptr<Desktop> Own(std::string& why);

  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // The variables an agent needs to show its windows here.
  std::map<std::string, std::string> Environment() const;

  // The id of the visible window titled exactly `title`, waiting for it up to 15 seconds;
  // empty when none appeared.
  std::string WaitForWindow(const std::string& title) const;
  // Gives `window` the keyboard focus and types `keys`, xdotool's key names separated by
  // blanks ("Escape", "Tab Return").
  void Press(const std::string& window, const std::string& keys) const;
  WindowGeometry Geometry(const std::string& window) const;
  // Ends the X server, as the end of a session does; its windows go with it.
  void EndDisplay();
  // What the agent's window titled `title` shows, one line per visible element other than
  // a layout container: "<role> '<name>'", followed by " disabled" for an element that
  // cannot be used, indented by depth, the window first. Empty when no such window is in the
  // accessibility tree within 15 seconds.
  std::string Describe(const std::string& title) const;

 private:
  Desktop() = default;
  bool Start(std::string& why);

  int xvfb_pid_ = 0;
  int bus_pid_ = 0;
  std::string display_;
  std::string bus_address_;
  std::string home_;  // of the session bus
};

// A test of the agent's windows on the shared desktop, skipped where it cannot be started.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The desktop's variables for an agent run in the sandbox, which is also its home.
  std::map<std::string, std::string> AgentEnvironment() const;
  // Waits for the window titled `title` and types `keys` into it; false when no such window
  // appeared.
  bool Press(const std::string& title, const std::string& keys) const;
  // Waits up to 15 seconds until the window titled `title` shows `line`, a line of what
  // Desktop::Describe gives without its indentation; false when it did not.
  bool WaitUntilShows(const std::string& title, const std::string& line) const;
  // Like Press, returning what the window showed before the keys (Desktop::Describe), or
  // empty when no such window appeared.
  std::string Answer(const std::string& title, const std::string& keys) const;

  // What Answer gives for a message box: caption, text and the one button "OK", no icon.
  static std::string MessageBox(const std::string& caption, const std::string& text);

  const Desktop* desktop_ = nullptr;
  Sandbox sandbox_;
};

}  // namespace lentar::testing
