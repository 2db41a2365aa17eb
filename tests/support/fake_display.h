// An X display of the test's own, on the machine's socket under its abstract name
// ("/tmp/.X11-unix/XN", which leaves no file behind), N a free number of five digits, which
// the agent reaches by DISPLAY=:N.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace lentar::testing {

class FakeDisplay {
 public:
  // What it does with a connection.
  enum class Behaviour {
    kSilent,    // takes it and never answers
    kStalling,  // answers the first byte of a reply to the set-up request, then nothing
    kClosing,   // answers that first byte and closes the connection
  };

  explicit FakeDisplay(Behaviour behaviour);
  ~FakeDisplay();
  FakeDisplay(const FakeDisplay&) = delete;
  FakeDisplay& operator=(const FakeDisplay&) = delete;

  // DISPLAY's value.
  const std::string& name() const { return name_; }
  // The connections taken so far.
  int connections() const { return connections_.load(); }
  // Waits up to 30 seconds until `count` connections have been taken; false if they have not.
  bool WaitForConnections(int count) const;

 private:
  void Serve(Behaviour behaviour);

  int listener_ = -1;
  std::string name_;
  std::atomic<int> connections_{0};
  std::atomic<bool> stop_{false};
  std::vector<int> clients_;
  std::thread thread_;
};

}  // namespace lentar::testing
