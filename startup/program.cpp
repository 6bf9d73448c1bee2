#include "startup/program.h"

#include "board/drawsource.h"
#include "board/tabellone.h"
#include "board/voice.h"
#include "designer/frmscegli.h"
#include "platform/datafolders.h"
#include "platform/platform.h"
#include "startup/frmsplash.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace tombola {

bool installItalianTranslations(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QWidget *openDesigner(Platform &platform)
{
    auto *designer = new frmScegli(platform);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->show();
    return designer;
}

int runProgram(QApplication &app, Platform &platform)
{
    auto *splash
        = new frmSplash({[&platform] { openDesigner(platform); }, [] { QCoreApplication::exit(0); }});
    splash->show();
    const int exitCode = app.exec();
    // "F I N E" leaves its window open; windows still open at the end are
    // discarded without running any of their handlers. A window may take
    // another with it, hence the guarded pointers.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            windows.append(window);
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    return exitCode;
}

int runBoard(QApplication &app, Platform &platform)
{
    // Desktops match the window to its own entry, "Tabellone della tombola".
    QGuiApplication::setDesktopFileName(QStringLiteral("tombola-tabellone"));
    board::SpeechVoice voice;
    board::SystemDrawSource source;
    auto *window = new board::Tabellone(platform, voice, source, {registersFolder(), journalsFolder()});
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> open(window);
    window->show();
    const int exitCode = app.exec();
    // The window goes before the voice it speaks with, if closing it has
    // not taken it already.
    delete open.data();
    return exitCode;
}

} // namespace tombola
