// Whether an X display answers at all, found out within a bound: the window system's own
// connection waits for ever on a display that takes the connection and never answers.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lentar::backends::gtk {

// An X display's name, DISPLAY's value: [PROTOCOL/][HOST]:NUMBER[.SCREEN].
struct XDisplayName {
  bool local = false;  // the machine's own socket, not TCP
  std::string host;    // for TCP: a name, or an IPv4 or IPv6 address (without brackets)
  unsigned number = 0;
};

// The parts of `name`; nullopt for a name of another form (a protocol other than unix, tcp,
// inet and inet6, no number, a number whose TCP port does not exist, a screen that is not
// a number, a host with '/' in it or a DECnet one), which the window system cannot open.
std::optional<XDisplayName> ParseXDisplayName(std::string_view name);

// False when the X display `name` cannot be parsed, cannot be connected to or sends
// nothing back to a connection set-up request within `bound`; true when it answers
// (whatever it answers).
bool XDisplayAnswers(const std::string& name, std::chrono::milliseconds bound);

}  // namespace lentar::backends::gtk
