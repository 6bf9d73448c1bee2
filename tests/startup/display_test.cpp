// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the program can have a screen, asked before Qt starts, where X11
// or Wayland shows the windows.
#include "startup/commandline.h"
#include "startup/display.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tombola {
namespace {

// Global because missingDisplay is given a plain function, which can carry no state of its own.
std::map<std::string, std::string> g_environment;

// Stands in for getenv, with nullptr for a name that is not set. The pointer leads into the map
// and holds until the map is next assigned.
const char *fakeEnvironment(const char *name)
{
    const auto found = g_environment.find(name);
    return found == g_environment.end() ? nullptr : found->second.c_str();
}

TEST(Display, OneIsHadThroughTheEnvironmentOrQtsOptionsAndOtherwiseToldInItalian)
{
    struct Case
    {
        std::map<std::string, std::string> environment;
        std::vector<std::string> arguments;
        // True where the message is expected, false where the result must be empty.
        bool missing;
    };
    // A filled DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is enough, and so is -platform or
    // -display in either spelling. The session type alone is not, nor are options such as -style.
    const std::vector<Case> cases = {
        {{}, {}, true},
        {{}, {"--tabellone"}, true},
        // Set but empty is as unset.
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, {}, true},
        {{{"XDG_SESSION_TYPE", "x11"}, {"HOME", "/root"}}, {"-style", "fusion"}, true},
        {{{"DISPLAY", ":0"}}, {}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"--tabellone"}, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "minimal"}}, {"--tabellone"}, false},
        {{}, {"-platform", "offscreen"}, false},
        {{}, {"--platform=offscreen", "--tabellone"}, false},
        {{}, {"-display", ":3"}, false},
        {{}, {"-display=:3"}, false},
    };
    for (const Case &c : cases) {
        // Replaces the whole map, so no variable of the previous case lingers.
        g_environment = c.environment;
        std::string shown;
        for (const auto &[name, value] : c.environment)
            shown += name + "=" + value + " ";
        for (const std::string &argument : c.arguments)
            shown += "[" + argument + "]";
        // The arguments pass through readCommandLine first, since Qt's own options can also name a
        // display.
        const std::string missing = missingDisplay(readCommandLine(c.arguments), fakeEnvironment);
        if (!c.missing) {
            EXPECT_EQ(missing, "") << shown;
            continue;
        }
        EXPECT_EQ(missing.rfind("tombola: nessuno schermo su cui aprire le finestre: né DISPLAY né "
                                "WAYLAND_DISPLAY sono impostate.\n",
                                0),
                  0u)
            << shown << ": " << missing;
        // The message must also mention this variable, not just the two that are unset.
        EXPECT_NE(missing.find("QT_QPA_PLATFORM"), std::string::npos) << missing;
    }
}

} // namespace
} // namespace tombola
