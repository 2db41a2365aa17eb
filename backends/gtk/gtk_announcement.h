// Desktop notifications through the freedesktop notification service, reached with GIO on
// the session bus.
#pragma once

#include <string>

namespace lentar::backends::gtk {

// Asks the notification service to show `summary` and `body` (plain text), captioned with the
// application title, and returns as soon as it has taken them: the user is not waited for.
// Where the bus and the service have not taken them within about a second of the start
// (connection included), or there is no session bus, nothing is shown and nothing is
// reported.
void ShowNotification(const std::string& summary, const std::string& body);

}  // namespace lentar::backends::gtk
