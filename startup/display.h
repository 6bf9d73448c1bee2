// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "startup/commandline.h"

#include <string>

namespace tombola {

// The environment as std::getenv reads it: a variable's value, or null.
using ReadEnvironment = const char *(*)(const char *name);

// Asked before Qt starts, which with no screen to show windows on ends the
// program with an abort and an English message: why there is none, in
// Italian, to be told on stderr; empty where a screen may be had (a display
// named, a platform chosen, or a system whose windows need neither).
std::string missingDisplay(const CommandLine &command, ReadEnvironment environment);

// Until it is let go, a fatal message of Qt's (its platform cannot start,
// the display named does not answer) ends the program with exit code 1,
// after a line in Italian on stderr, and leaves no core dump; where X11 or
// Wayland shows the windows, as missingDisplay. For the making of the
// application object.
class StartFailureTold
{
public:
    StartFailureTold();
    ~StartFailureTold();
    StartFailureTold(const StartFailureTold &) = delete;
    StartFailureTold &operator=(const StartFailureTold &) = delete;
};

} // namespace tombola
