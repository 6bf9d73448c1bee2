// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/commandline.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#ifndef TOMBOLA_VERSION
#error "TOMBOLA_VERSION names the program's version (startup/CMakeLists.txt)"
#endif

namespace tombola {

namespace {

// The options that Qt's application object and its X11 platform read, with
// one dash or two; those of the first list take the next argument as their
// value (or after "=").
constexpr std::array<std::string_view, 17> kQtOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "name",
    "title",           "geometry",           "icon",          "visual",
    "qmljsdebugger",
};
// These take no value and are compared whole: "-sync" passes, but "-sync=1" matches neither list
// and is refused as unknown.
constexpr std::array<std::string_view, 6> kQtFlags
    = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

template <std::size_t N>
bool among(const std::array<std::string_view, N> &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The option's name without its dashes, or empty for what is no option.
std::string_view optionName(std::string_view argument)
{
    // A plain word or a lone "-" gives an empty name, and so does "--" once its dashes are
    // removed. Neither list holds an empty name, so readCommandLine refuses them all.
    if (argument.size() < 2 || argument[0] != '-')
        return {};
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

// True only when the whole text got through the flush too: fwrite may just fill the buffer, so an
// error such as a full disk can first show in fflush.
bool writeAll(std::FILE *stream, const std::string &text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0
        && !std::ferror(stream);
}

// Writes an answer of --help or --version; 0, or 1 with the reason on err.
int answer(std::FILE *out, std::FILE *err, const std::string &text)
{
    // Cleared so that an older error is not reported as the reason; if it is still 0 after a
    // failure, the message leaves the reason out.
    errno = 0;
    if (writeAll(out, text))
        return 0;
    // Kept before the message is written, since that write may change errno itself.
    const int error = errno;
    writeAll(err,
             std::string("tombola: impossibile scrivere la risposta")
                 + (error ? std::string(": ") + std::strerror(error) : std::string()) + "\n");
    return 1;
}

} // namespace

// Reads from left to right and returns at the first help, version or error, so "--help --x" shows
// the help while "--x --help" is an error. The list must not include the program's own name, which
// would be refused as unknown. Qt's options are only checked here and, for platform and display,
// noted; their values are not kept.
CommandLine readCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine command;
    auto wrong = [&command](std::string problem) {
        command.action = CommandLine::Action::Wrong;
        command.problem = std::move(problem);
        return command;
    };
    bool board = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            command.action = CommandLine::Action::Help;
            return command;
        }
        if (argument == "--version") {
            command.action = CommandLine::Action::Version;
            return command;
        }
        if (argument == "--tabellone") {
            // Only remembered until the loop ends, so a later "--help" or unknown argument still
            // decides the action.
            board = true;
            continue;
        }
        const std::string_view name = optionName(argument);
        if (among(kQtFlags, name))
            continue;
        const std::size_t equals = name.find('=');
        const std::string_view qtOption = equals == std::string_view::npos ? name : name.substr(0, equals);
        if (!among(kQtOptionsWithValue, qtOption))
            return wrong("argomento sconosciuto: " + argument);
        // "-style=x" carries its value, even an empty one, and leaves the next argument alone;
        // "-style x" uses up two arguments.
        if (equals == std::string_view::npos) {
            if (i + 1 == arguments.size())
                return wrong("manca il valore di " + argument);
            // The value is skipped unread, so in "-style --help" the second word is the style's
            // value and no help is shown.
            ++i;
        }
        // Once true these stay true, whatever options follow.
        command.platformNamed = command.platformNamed || qtOption == "platform";
        command.displayNamed = command.displayNamed || qtOption == "display";
    }
    command.action = board ? CommandLine::Action::Board : CommandLine::Action::Program;
    return command;
}

std::string usageText()
{
    return "Uso: tombola [--tabellone]\n"
           "Disegna e stampa le cartelle della tombola, e gioca col tabellone.\n"
           "\n"
           "  --tabellone   apre il tabellone al posto della finestra iniziale\n"
           "  -h, --help    mostra questo aiuto ed esce\n"
           "  --version     mostra la versione e la licenza ed esce\n"
           "\n"
           "Valgono anche le opzioni di Qt, come -display, -platform e -style.\n";
}

std::string versionText()
{
    // The version is joined to its neighbours as adjacent literals, so TOMBOLA_VERSION must expand
    // to a quoted string.
    return "tombola " TOMBOLA_VERSION "\n"
           "Copyright (C) 2026 Gli autori di tombola\n"
           "Licenza GPLv3+: GNU GPL versione 3 o successiva <https://www.gnu.org/licenses/gpl.html>.\n"
           "Questo è software libero: lo si può modificare e ridistribuire.\n"
           "Non c'è ALCUNA GARANZIA, nei limiti consentiti dalla legge.\n";
}

// Returns an exit status: 0 when the answer was written, 1 when it could not be, 2 for a wrong
// command line. Program and Board write nothing and also give 0, so a caller has to look at the
// action, not the status, to know whether to go on.
int answerCommandLine(const CommandLine &command, std::FILE *out, std::FILE *err)
{
    switch (command.action) {
    case CommandLine::Action::Help: return answer(out, err, usageText());
    case CommandLine::Action::Version: return answer(out, err, versionText());
    case CommandLine::Action::Wrong:
        // The problem and the usage go to err, leaving out empty; the status is 2 even if this
        // write fails.
        writeAll(err, "tombola: " + command.problem + "\n\n" + usageText());
        return 2;
    case CommandLine::Action::Program:
    case CommandLine::Action::Board: break;
    }
    return 0;
}

} // namespace tombola
