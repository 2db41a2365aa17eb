// Whether an X display answers at all, found out within a bound: the window system's own
// connection waits for ever on a display that takes the connection and never answers.
#pragma once

#include <chrono>
#include <string>

namespace lentar::backends::gtk {

// False when the X display `name` (DISPLAY's value: [unix/|tcp/][HOST]:NUMBER[.SCREEN])
// cannot be connected to or sends nothing back to a connection set-up request within
// `bound`; true when it answers (whatever it answers), and for a name of another form,
// which is left to the window system.
bool XDisplayAnswers(const std::string& name, std::chrono::milliseconds bound);

}  // namespace lentar::backends::gtk
