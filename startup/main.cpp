#include "platform/pictures.h"
#include "platform/platform.h"
#include "startup/program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tombola"));
    QApplication::setDesktopFileName(QStringLiteral("tombola"));
    tombola::installItalianTranslations(app);
    QApplication::setWindowIcon(tombola::programIcon());
    const auto platform = tombola::makeQtPlatform();
    return tombola::runProgram(app, *platform);
}
