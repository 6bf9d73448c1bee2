#include "startup/program.h"

#include "board/drawsource.h"
#include "board/tabellone.h"
#include "board/voice.h"
#include "designer/frmscegli.h"
#include "game/appendfile.h"
#include "platform/datafolders.h"
#include "platform/platform.h"
#include "startup/frmsplash.h"

#include <QApplication>
#include <QDir>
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

std::unique_ptr<game::FolderLock> takeDataFolder(const QString &folder)
{
    QDir().mkpath(folder);
    try {
        return std::make_unique<game::FolderLock>(std::filesystem::path(folder.toStdU16String()));
    } catch (const game::FileError &) {
        // A folder that cannot even be opened keeps no journal either: the
        // board plays, and says so itself when it first writes.
        return nullptr;
    }
}

int runBoard(QApplication &app, Platform &platform)
{
    // Desktops match the window to its own entry, "Tabellone della tombola".
    QGuiApplication::setDesktopFileName(QStringLiteral("tombola-tabellone"));
    // One board a data folder: two would write into one journal.
    const std::unique_ptr<game::FolderLock> folder = takeDataFolder(dataFolder());
    if (folder && !folder->held()) {
        platform.showMessage(nullptr, QStringLiteral("Tabellone della tombola"),
                             QStringLiteral("Il tabellone è già aperto: si gioca in quella finestra.\n"
                                            "Due tabelloni insieme scriverebbero nel giornale della stessa "
                                            "partita."));
        return 0;
    }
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
