/*
 * Sets up the Qt application, then runs either the board or the start-up window and returns its
 * exit code.
 */
#include "platform/pictures.h"
#include "platform/platform.h"
#include "startup/program.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tombola"));
    QApplication::setDesktopFileName(QStringLiteral("tombola"));
    tombola::installItalianTranslations(app);
    QApplication::setWindowIcon(tombola::programIcon());
    // Created after app and so destroyed before it; both run functions borrow it by reference
    // until they return.
    const auto platform = tombola::makeQtPlatform();
    const tombola::StartRequest request = tombola::parseArguments(QApplication::arguments().mid(1));
    for (const QString &argument : request.unknown)
        std::fprintf(stderr, "tombola: argomento sconosciuto, ignorato: %s\n",
                     argument.toLocal8Bit().constData());
    if (request.board)
        return tombola::runBoard(app, *platform);
    return tombola::runProgram(app, *platform);
}
