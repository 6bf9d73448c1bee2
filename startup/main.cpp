// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures.h"
#include "platform/platform.h"
#include "platform/windowclass.h"
#include "startup/commandline.h"
#include "startup/display.h"
#include "startup/program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char **argv)
{
    // Read before Qt starts: the answers to --help and --version, and the
    // refusal of a wrong argument, need no display.
    const tombola::CommandLine command = tombola::readCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    using Action = tombola::CommandLine::Action;
    if (command.action != Action::Program && command.action != Action::Board)
        return tombola::answerCommandLine(command, stdout, stderr);

    // Without a screen Qt would abort with a core dump and an English
    // message: said plainly instead, before and while Qt starts.
    const std::string missing = tombola::missingDisplay(
        command, [](const char *name) -> const char * { return std::getenv(name); });
    if (!missing.empty()) {
        std::fputs(missing.c_str(), stderr);
        return 1;
    }
    std::optional<tombola::StartFailureTold> startFailureTold(std::in_place);
    QApplication app(argc, argv);
    startFailureTold.reset();
    // The board's windows group apart from the cards' under their own
    // desktop entry (its StartupWMClass); set before any window is made.
    const bool board = command.action == Action::Board;
    tombola::setWindowClass(board ? QStringLiteral("tombola-tabellone") : QStringLiteral("tombola"));
    QApplication::setApplicationName(QStringLiteral("tombola"));
    QApplication::setDesktopFileName(QStringLiteral("tombola"));
    tombola::installItalianTranslations(app);
    QApplication::setWindowIcon(tombola::programIcon());
    const auto platform = tombola::makeQtPlatform();
    if (board)
        return tombola::runBoard(app, *platform);
    return tombola::runProgram(app, *platform);
}
