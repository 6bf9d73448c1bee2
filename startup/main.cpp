#include "platform/pictures.h"
#include "platform/platform.h"
#include "platform/windowclass.h"
#include "startup/commandline.h"
#include "startup/program.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Read before Qt starts: the answers to --help and --version, and the
    // refusal of a wrong argument, need no display.
    const tombola::CommandLine command = tombola::readCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    using Action = tombola::CommandLine::Action;
    if (command.action != Action::Program && command.action != Action::Board)
        return tombola::answerCommandLine(command, stdout, stderr);

    QApplication app(argc, argv);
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
