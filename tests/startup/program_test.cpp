// The program's flow from start to end, run through its real event loop.
#include "game/appendfile.h"
#include "platform/datafolders.h"
#include "startup/frmsplash.h"
#include "startup/program.h"

#include "support/fake_platform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDialog>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tombola {
namespace {

// Differs from 0, the exit code the tests expect, so a program that hangs is told apart from one
// that ended.
constexpr int kGaveUp = 99;
const QString kDesignerTitle = QStringLiteral("Duzuvizo diviredidez: scelta anteprima");

// Hidden windows are left out here although Qt still lists them. That is why the tests look at
// topLevelWidgets() itself at the end: it must be empty, with no hidden window left over.
QList<QWidget *> shownWindows()
{
    QList<QWidget *> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown.append(window);
    }
    return shown;
}

// The first shown window of type T, or null if there is none.
template <typename T>
T *shownWindow()
{
    for (QWidget *window : shownWindows()) {
        if (auto *found = qobject_cast<T *>(window))
            return found;
    }
    return nullptr;
}

QWidget *shownWindowTitled(const QString &title)
{
    for (QWidget *window : shownWindows()) {
        if (window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

// Runs the program with a user who acts out the steps one after the other,
// each once the events of the one before have been handled; the exit code,
// or kGaveUp if the program was still running a few seconds later.
int runWithUser(const std::vector<std::function<void()>> &steps)
{
    testing::FakePlatform platform;
    int step = 0;
    QTimer user;
    user.setInterval(50);
    // Each tick takes one step. The index moves on before the step is called, so if a step runs an
    // event loop of its own, the next tick goes to the following step and does not repeat this
    // one. Once the steps are used up, ticks do nothing.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (step < static_cast<int>(steps.size()))
            steps[step++]();
    });
    // The timer is started before the program, but its ticks arrive only once runProgram handles
    // events.
    user.start();
    QTimer::singleShot(5000, [] { QCoreApplication::exit(kGaveUp); });
    return runProgram(*qApp, platform);
}

// Returns null after noting the failure. An ASSERT is not possible here, as it needs a function
// that returns void.
QPushButton *splashButton(const char *name)
{
    auto *splash = shownWindow<frmSplash>();
    EXPECT_NE(splash, nullptr);
    return splash ? splash->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

TEST(Program, StartsOnTheSplashAloneAndACharacterKeyEndsIt)
{
    bool splashAlone = false;
    const int exitCode = runWithUser({
        [&] {
            // Noted while the program runs, because the splash is gone by the time runWithUser
            // returns.
            splashAlone = shownWindows().size() == 1 && shownWindow<frmSplash>();
            QTest::keyClick(splashButton("Command1"), Qt::Key_Return);
        },
    });
    EXPECT_TRUE(splashAlone);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(Program, AvantiLeadsToTheDesignerWhoseCloseEndsTheProgram)
{
    bool designerAlone = false;
    const int exitCode = runWithUser({
        [] { QTest::mouseClick(splashButton("Command2"), Qt::LeftButton); },
        [&] {
            QWidget *designer = shownWindowTitled(kDesignerTitle);
            // Being the only window shown proves that the splash has closed; having no parent
            // makes the designer a window in its own right.
            designerAlone = designer && shownWindows().size() == 1 && !designer->parentWidget();
        },
        [] {
            // If the designer is missing, nothing gets closed and the run ends with kGaveUp, which
            // fails the exit code check.
            if (QWidget *designer = shownWindowTitled(kDesignerTitle))
                designer->close();
        },
    });
    EXPECT_TRUE(designerAlone);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Matches only the fixed start of the title, whatever follows it.
QWidget *shownSheet()
{
    for (QWidget *window : shownWindows()) {
        if (window->windowTitle().startsWith(QStringLiteral("Cartelle per la tombola di ")))
            return window;
    }
    return nullptr;
}

// The designer and the sheet window close independently, and the program
// ends only with the last of them.
TEST(Program, SheetOutlivesTheDesignerAndItsCloseEndsTheProgram)
{
    bool sheetBesideDesigner = false;
    bool sheetAloneAfterDesigner = false;
    const int exitCode = runWithUser({
        [] { QTest::mouseClick(splashButton("Command2"), Qt::LeftButton); },
        [] {
            QWidget *designer = shownWindowTitled(kDesignerTitle);
            // Leaves only this step when it fails; the later steps still run and the flags they
            // set stay false.
            ASSERT_NE(designer, nullptr);
            for (auto *button : designer->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral(" GENERA LE CARTELLE!"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        },
        [&] {
            QWidget *sheet = shownSheet();
            // With a parent, the sheet would be closed or deleted along with the designer, so it
            // must have none.
            sheetBesideDesigner = sheet && !sheet->parentWidget() && shownWindowTitled(kDesignerTitle);
            if (QWidget *designer = shownWindowTitled(kDesignerTitle))
                designer->close();
        },
        [&] {
            // That this step runs at all shows that closing the designer did not end the program.
            sheetAloneAfterDesigner = shownSheet() && shownWindows().size() == 1;
            if (QWidget *sheet = shownSheet())
                sheet->close();
        },
    });
    EXPECT_TRUE(sheetBesideDesigner);
    EXPECT_TRUE(sheetAloneAfterDesigner);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(Program, FineEndsAtOnceAndLeavesNoWindow)
{
    bool ended = false;
    const int exitCode = runWithUser({
        [&] {
            QTest::mouseClick(splashButton("Command1"), Qt::LeftButton);
            // Set after the click, so only a later step can clear it again.
            ended = true;
        },
        // Would run if the program had gone on after "F I N E".
        [&] { ended = false; },
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Two boards over one data folder would write into one journal: while one
// holds the folder (here the test stands for it: the lock is taken through
// another opening of the folder, as another process would), a second says
// so and ends at once, writing nothing.
TEST(Program, ASecondBoardOverTheSameDataFolderEndsAtOnce)
{
    const QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    {
        const game::FolderLock open(std::filesystem::path(dataFolder().toStdU16String()));
        ASSERT_TRUE(open.held());
        testing::FakePlatform platform;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kGaveUp); });
        guard.start(5000);
        EXPECT_EQ(runBoard(*qApp, platform), 0);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_TRUE(platform.messages[0].text.startsWith(QStringLiteral("Il tabellone è già aperto")))
            << platform.messages[0].text.toStdString();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        EXPECT_FALSE(QDir(journalsFolder()).exists());
    }
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
}

TEST(Program, QtSpeaksItalian)
{
    // Has to come before the dialogs below, which fetch their texts when they are built.
    ASSERT_TRUE(installItalianTranslations(*qApp));
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    const QColorDialog colour;
    EXPECT_EQ(colour.windowTitle(), QStringLiteral("Seleziona colore"));
    const QFontDialog font;
    EXPECT_EQ(font.windowTitle(), QStringLiteral("Seleziona carattere"));
    // Declared before the dialog that points to it, so that it is destroyed after it.
    QPrinter printer;
    const QPrintDialog print(&printer);
    EXPECT_EQ(print.windowTitle(), QStringLiteral("Stampa"));
}

} // namespace
} // namespace tombola
