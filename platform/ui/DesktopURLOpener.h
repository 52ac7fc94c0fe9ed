// The desktop's way of opening a web link, for the program to install with Application::setURLOpener
// (tests keep the application's recording opener, so no test starts a browser).
//
// The opener starts the desktop's opener program (`xdg-open`, found on PATH) with the link as its one
// argument, with no shell in between, its input from /dev/null and in a process group of its own, and
// does not wait for it: the main run loop looks for its end every kReapInterval seconds and reaps it.
// When the program cannot be started the opener answers false; when it cannot be started, or it ends
// unsuccessfully within kQuickFailure seconds (no browser found, say), the player is told with an alert
// titled "Cannot Open Link" whose message is the link. A later unsuccessful end is only logged: by then
// it is the browser's, which the opener program may run in the foreground.
//
// Other schemes (those registered as openable) are not the desktop's to open: the opener answers true and
// starts nothing, as the application's own opener does. Main thread only.
#pragma once

#include <string>

#include "platform/ui/Application.h"

namespace platform {

inline constexpr double kReapInterval = 0.25; // seconds
inline constexpr double kQuickFailure = 10.0; // seconds
inline constexpr const char* kCannotOpenLinkTitle = "Cannot Open Link";

// `program` is looked up on PATH unless it holds a slash.
Application::URLOpener desktopURLOpener(std::string program = "xdg-open");

} // namespace platform
