// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tombola {

// What the command line asks for. It is read before Qt starts, so that
// "--help" and "--version" answer without a display and a mistyped option
// opens no window. Qt's own options (-platform, -display, -style...) are
// passed over here and left to Qt.
struct CommandLine
{
    enum class Action {
        Program, // the start-up window
        Board, // "--tabellone": the board alone
        Help, // "--help", "-h"
        Version, // "--version"
        Wrong, // an argument that neither the program nor Qt knows
    };
    Action action = Action::Program;
    // For Wrong, what is wrong, in Italian: "argomento sconosciuto: -x".
    std::string problem;
    // Whether Qt's -platform or -display option was given: a platform, or
    // the X display to show the windows on.
    bool platformNamed = false;
    bool displayNamed = false;
};

// The arguments after the program's name.
CommandLine readCommandLine(const std::vector<std::string> &arguments);

// The texts of "--help" and "--version", in Italian.
std::string usageText();
std::string versionText();

// Answers Help, Version and Wrong: the text on out (help, version) or the
// problem and the usage on err (a wrong argument); the exit code: 0, 2 for
// a wrong argument, 1 when the text could not be written (a full disk, a
// closed pipe), which err then tells.
int answerCommandLine(const CommandLine &command, std::FILE *out, std::FILE *err);

} // namespace tombola
