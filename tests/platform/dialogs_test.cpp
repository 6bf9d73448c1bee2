// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs, the input box, the progress window and the shell of the Qt
// platform, answered by a simulated user while they are open.
#include "platform/platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace tombola {
namespace {

// Runs the action on the modal dialog of type T as soon as it is open.
template <typename T>
void whenOpen(std::function<void(T &)> action)
{
    // Polls every 10 ms instead of reacting to a signal, because the platform call under test
    // blocks in the dialog's own event loop. So whenOpen must come before that call, and the timer
    // then fires inside the loop. The lambda holds its own copy of the action, since whenOpen has
    // returned by then; locals the action captures by reference are still alive while the blocked
    // call waits.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // The cast gives null while no modal widget is open and also when the open one is of
        // another type. In both cases the timer simply tries again 10 ms later.
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, because an action that processes events could
            // otherwise trigger a second timeout on the same dialog. One call of whenOpen
            // therefore answers one dialog, and a test that opens several must arm it anew for
            // each.
            timer->stop();
            // Deferred deletion keeps the timer, and with it the running lambda and its captured
            // action, alive until control is back in the event loop. Deleting it directly would
            // destroy the function while it executes.
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

// Chooses the dialog's "print to file" entry (the last printer offered, the
// only one without a scheduler) with the given file, then confirms: the
// test must not send jobs to whatever printer the machine has.
void printToFile(QPrintDialog &dialog, const QString &file)
{
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && fileName);
    // Indexes start at 0, so with three entries this selects index 2. The list depends on the
    // machine, which is why the entry is found by position from the end.
    printers->setCurrentIndex(printers->count() - 1);
    fileName->setText(file);
    dialog.accept();
}

// The baseline shared by the font and cancel tests. Tests call it again to get a fresh copy for
// comparison with values that have been through a dialog.
CommonDialog fontValues()
{
    CommonDialog values;
    values.flags = 3;
    values.fontName = QStringLiteral("Comic Sans MS");
    // A fractional size shows up any rounding to whole points on the way through the dialog. 8.25
    // is exact in binary floating point, so the plain equality in sameValues holds when the value
    // comes back untouched.
    values.fontSize = 8.25f;
    values.fontBold = true;
    return values;
}

// Compares field by field and exactly, without tolerance: a size of 8.25 that returned as 8 counts
// as changed. A field added to CommonDialog is not noticed by the tests until it is added here as
// well.
bool sameValues(const CommonDialog &a, const CommonDialog &b)
{
    return a.flags == b.flags && a.color == b.color && a.fontName == b.fontName && a.fontSize == b.fontSize
        && a.fontBold == b.fontBold && a.fontItalic == b.fontItalic && a.cancelError == b.cancelError
        && a.orientation == b.orientation;
}

TEST(FontDialog, OkStoresTheChosenFont)
{
    auto platform = makeQtPlatform();
    CommonDialog values = fontValues();
    // Starts with the failing value, as does sampleHeight below, so the test cannot pass on these
    // two checks if the action did not run.
    bool effectsShown = true;
    int sampleHeight = -1; // beyond one line of the sample's text
    whenOpen<QFontDialog>([&](QFontDialog &dialog) {
        effectsShown = false;
        // isVisibleTo asks whether the box would show once the dialog does, so the result depends
        // on explicit hiding and not on what is on screen at this moment. One visible check box is
        // enough to turn the flag true.
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            effectsShown = effectsShown || box->isVisibleTo(&dialog);
        for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
            // The sample is recognised as the line edit inside a group box. Its height less one
            // line of its font is the spare room: 40 pixels with a 17 pixel line gives 23, while a
            // squashed field gives zero or less.
            if (auto *sample = group->findChild<QLineEdit *>())
                sampleHeight = sample->height() - sample->fontMetrics().height();
        }
        // Differs from fontValues in family, size and weight: the new font has normal weight where
        // the input was bold, so the checks below show that the old values were really replaced.
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPointSize(20);
        font.setItalic(true);
        dialog.setCurrentFont(font);
        dialog.accept();
    });
    EXPECT_TRUE(platform->showFont(values, nullptr));
    EXPECT_FALSE(effectsShown) << "underline and strikeout offered";
    EXPECT_GT(sampleHeight, 0) << "the sample has no room for its text";
    EXPECT_EQ(values.fontName, QStringLiteral("Liberation Mono"));
    EXPECT_FLOAT_EQ(values.fontSize, 20);
    EXPECT_FALSE(values.fontBold);
    EXPECT_TRUE(values.fontItalic);
}

// The dialog displays a substitute for the requested face, and confirming it must not write the
// substitute back. Comic Sans MS goes in, Comic Neue is shown, and Comic Sans MS has to come out
// again together with the size 8.25.
TEST(FontDialog, OkUnchangedKeepsTheFaceAsAsked)
{
    auto platform = makeQtPlatform();
    CommonDialog values = fontValues();
    QFont shown;
    whenOpen<QFontDialog>([&](QFontDialog &dialog) {
        // Read before accept, while the dialog is still open, and without setting a font, so that
        // the confirmation counts as unchanged.
        shown = dialog.currentFont();
        dialog.accept();
    });
    EXPECT_TRUE(platform->showFont(values, nullptr));
    EXPECT_EQ(shown.family(), QStringLiteral("Comic Neue"));
    EXPECT_TRUE(sameValues(values, fontValues()));
}

// With Qt's Italian texts loaded the dialog names styles in Italian, while
// its list of styles keeps the fonts' own names; confirmed unchanged, every
// weight and slant must come back as it went in.
TEST(FontDialog, OkUnchangedKeepsBoldAndItalicInItalian)
{
    QTranslator italian;
    // Looks for the Italian qtbase catalogue in Qt's own translations folder. The assertion stops
    // the test if it is not installed, since the loop below would otherwise run with untranslated
    // style names and prove nothing.
    ASSERT_TRUE(italian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&italian);
    auto platform = makeQtPlatform();
    // Three faces, each in four combinations of bold and italic, make twelve dialogs. One platform
    // serves them all, so a style left over from the previous round would also show.
    for (const char *face : {"Courier", "Verdana", "Arial"}) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                CommonDialog values;
                values.fontName = QLatin1String(face);
                values.fontSize = 15;
                values.fontBold = bold;
                values.fontItalic = italic;
                whenOpen<QFontDialog>([](QFontDialog &dialog) { dialog.accept(); });
                EXPECT_TRUE(platform->showFont(values, nullptr));
                EXPECT_EQ(bold, values.fontBold) << face << " bold " << bold << " italic " << italic;
                EXPECT_EQ(italic, values.fontItalic) << face << " bold " << bold << " italic " << italic;
            }
        }
    }
    // The translator is installed application-wide, so it is taken out again to keep later tests
    // in this process from seeing Italian texts.
    QCoreApplication::removeTranslator(&italian);
}

TEST(CommonDialogs, CancelChangesNothingOrFailsWhenAsked)
{
    auto platform = makeQtPlatform();
    using Show = std::function<bool(CommonDialog &)>;
    // Each entry arms the simulated user and then calls the platform, so one loop can drive three
    // different dialogs. The font and colour entries change the selection before rejecting, which
    // would reveal a dialog that stores its choice despite the cancel.
    const std::vector<std::pair<const char *, Show>> dialogs = {
        {"font",
         [&](CommonDialog &d) {
             whenOpen<QFontDialog>([](QFontDialog &dialog) {
                 dialog.setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 30));
                 dialog.reject();
             });
             return platform->showFont(d, nullptr);
         }},
        {"colour",
         [&](CommonDialog &d) {
             whenOpen<QColorDialog>([](QColorDialog &dialog) {
                 dialog.setCurrentColor(Qt::green);
                 dialog.reject();
             });
             return platform->showColor(d, nullptr);
         }},
        {"printer",
         [&](CommonDialog &d) {
             whenOpen<QPrintDialog>([](QPrintDialog &dialog) { dialog.reject(); });
             return platform->showPrinter(d, nullptr);
         }},
    };
    // Taken before any dialog opens, as the reference for the check that a cancelled printer
    // dialog leaves the platform's printer alone.
    const qint32 widthBefore = platform->printer().pageWidth();
    for (const auto &[name, show] : dialogs) {
        for (bool cancelError : {false, true}) {
            CommonDialog values = fontValues();
            values.color = QColor(1, 2, 3);
            // Asking for landscape matters for the printer entry: if opening the dialog turned the
            // printer for good, the page width would no longer equal widthBefore.
            values.orientation = Orientation::Landscape;
            values.cancelError = cancelError;
            // Copied after cancelError is set, because sameValues compares that field too.
            const CommonDialog before = values;
            // A cancel is reported in two ways: as a DialogCancelled exception when cancelError is
            // set, otherwise as a false result. The values must be intact after either one, so the
            // comparison below follows both branches.
            if (cancelError)
                EXPECT_THROW(show(values), DialogCancelled) << name;
            else
                EXPECT_FALSE(show(values)) << name;
            EXPECT_TRUE(sameValues(values, before)) << name;
            // The printer keeps its orientation although the dialog opened in landscape.
            EXPECT_EQ(platform->printer().pageWidth(), widthBefore) << name;
        }
    }
}

TEST(ColorDialog, PreselectsTheCurrentColourOnlyWhenAsked)
{
    auto platform = makeQtPlatform();
    struct Case
    {
        qint32 flags;
        bool preselected;
    };
    // 3 and 1 both have the lowest bit set and 0 does not, so the pair shows that this bit alone
    // is enough to preselect the colour.
    for (const Case c : {Case{3, true}, Case{1, true}, Case{0, false}}) {
        CommonDialog values;
        values.flags = c.flags;
        values.color = QColor(12, 34, 56);
        QColor shown;
        whenOpen<QColorDialog>([&](QColorDialog &dialog) {
            // Has to be read before the next line replaces the current colour; otherwise it would
            // hold the chosen colour instead of the one the dialog opened with.
            shown = dialog.currentColor();
            dialog.setCurrentColor(QColor(200, 100, 50));
            dialog.accept();
        });
        EXPECT_TRUE(platform->showColor(values, nullptr));
        // Compares two truth values, so the case with flags 0 passes only if the dialog opened
        // with some other colour. The chosen colour is stored in all three cases.
        EXPECT_EQ(shown == QColor(12, 34, 56), c.preselected) << c.flags;
        EXPECT_EQ(values.color, QColor(200, 100, 50));
    }
}

TEST(PrinterDialog, OpensWithTheOrientationAskedAndStoresTheOneChosen)
{
    auto platform = makeQtPlatform();
    // Landscape appears twice on the same platform, so the dialog is checked going from landscape
    // to portrait and back again, not just from its starting state.
    for (Orientation asked : {Orientation::Landscape, Orientation::Portrait, Orientation::Landscape}) {
        CommonDialog values;
        values.orientation = asked;
        QPageLayout::Orientation shown = QPageLayout::Portrait;
        whenOpen<QPrintDialog>([&](QPrintDialog &dialog) {
            // A file name ending in .pdf makes QPrinter produce a PDF, so accepting the dialog
            // does not depend on a real printer. Nothing is printed here.
            dialog.printer()->setOutputFileName(QDir::temp().filePath(QStringLiteral("plat-dialog.pdf")));
            shown = dialog.printer()->pageLayout().orientation();
            dialog.accept();
        });
        EXPECT_TRUE(platform->showPrinter(values, nullptr));
        EXPECT_EQ(shown, asked == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(values.orientation, asked);
        // The printer of later output is the one the dialog set up.
        EXPECT_EQ(platform->printer().pageWidth() > platform->printer().pageHeight(),
                  asked == Orientation::Landscape);
    }
}

// Each page is a new sheet: the dialog offers no page range and no copies.
TEST(PrinterDialog, OffersNoRangeAndNoCopies)
{
    auto platform = makeQtPlatform();
    CommonDialog values;
    QStringList offered;
    whenOpen<QPrintDialog>([&](QPrintDialog &dialog) {
        for (const char *name : {"gbPrintRange", "copies", "collate", "reverse"}) {
            auto *control = dialog.findChild<QWidget *>(QLatin1String(name));
            // A control that cannot be found counts as offered, so a renamed widget in Qt fails
            // the test instead of slipping through. Visibility is judged only up to the tab
            // widget: if the tab widget itself or something around it is hidden, a control inside
            // still counts as offered.
            if (!control || control->isVisibleTo(control->window()->findChild<QTabWidget *>()))
                offered << QLatin1String(name);
        }
        dialog.reject();
    });
    EXPECT_FALSE(platform->showPrinter(values, nullptr));
    EXPECT_TRUE(offered.isEmpty()) << offered.join(QLatin1Char(' ')).toStdString();
}

// A run leaves the printer in the orientation it printed; the next dialog's
// choice is then what the printer reports, as on the first run.
TEST(PrinterDialog, PageSizeFollowsTheDialogAfterARun)
{
    const QString file = QDir::temp().filePath(QStringLiteral("plat-dialog-run.pdf"));
    constexpr Orientation kPortrait = Orientation::Portrait, kLandscape = Orientation::Landscape;
    for (const auto &[printed, chosen] :
         {std::pair{kPortrait, kLandscape}, std::pair{kLandscape, kPortrait}}) {
        // A fresh platform for each pair, so the second round does not inherit the orientation in
        // which the first one ended.
        auto platform = makeQtPlatform();
        // Opens the printer dialog with the given orientation and confirms it unchanged. It is
        // used before and after the run, so both dialogs follow the same path.
        const auto choose = [&](Orientation orientation) {
            CommonDialog values;
            values.orientation = orientation;
            whenOpen<QPrintDialog>([&](QPrintDialog &dialog) { printToFile(dialog, file); });
            ASSERT_TRUE(platform->showPrinter(values, nullptr));
            ASSERT_EQ(values.orientation, orientation);
        };
        choose(printed);
        // The reference is kept across the second dialog on purpose: the same Printer object has
        // to report the newly chosen orientation.
        Printer &printer = platform->printer();
        QWidget window;
        window.resize(100, 100);
        // The run follows the order orientation, form, endDoc, endRun. It must really print,
        // because the state it leaves behind is what the second dialog has to override.
        printer.setOrientation(printed);
        printer.printForm(window);
        EXPECT_EQ(printer.endDoc(), 0);
        EXPECT_EQ(printer.endRun(), 1);

        choose(chosen);
        // For portrait then landscape the page must now be wider than high; for the reverse pair
        // it must not be.
        EXPECT_EQ(printer.pageWidth() > printer.pageHeight(), chosen == kLandscape)
            << int(printed) << " then " << int(chosen);
    }
    QFile::remove(file);
}

TEST(MessageBox, ShowsTheTitleAndTextOverItsOwnerWithOneOkButton)
{
    auto platform = makeQtPlatform();
    QWidget owner;
    QString title, text;
    QStringList buttons;
    QWidget *parent = nullptr;
    // Everything is copied out while the box is open and checked after showMessage has returned.
    // The click comes last because it closes the box.
    whenOpen<QMessageBox>([&](QMessageBox &box) {
        title = box.windowTitle();
        text = box.text();
        parent = box.parentWidget();
        for (QAbstractButton *button : box.buttons())
            buttons << button->text();
        box.buttons().constFirst()->click();
    });
    platform->showMessage(&owner, QStringLiteral("Stampa non riuscita"),
                          QStringLiteral("Riga uno.\nRiga due."));
    EXPECT_EQ(title, QStringLiteral("Stampa non riuscita"));
    EXPECT_EQ(text, QStringLiteral("Riga uno.\nRiga due."));
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

// A window that asks for it (the board, sized for a room) has its
// messages, questions and input boxes in that font size; others keep the
// application's, and the system's file dialog stays the system's.
TEST(MessageBox, FollowsTheFontSizeItsOwnerAsksFor)
{
    auto platform = makeQtPlatform();
    QWidget board;
    board.setProperty(kDialogPixelSizeProperty, 36);
    QWidget other;
    // Filled in the order in which the boxes open: message, question and input box of the board,
    // message of the other window, file dialog of the board. The indexes in the checks at the end
    // rely on this order.
    std::vector<int> sizes;
    // pixelSize returns -1 for a font whose size was set in points, so the last two checks only
    // demand that it differs from 36.
    auto note = [&sizes](QWidget &box) { sizes.push_back(box.font().pixelSize()); };
    whenOpen<QMessageBox>([&](QMessageBox &box) {
        note(box);
        box.buttons().constFirst()->click();
    });
    platform->showMessage(&board, QStringLiteral("Tabellone"), QStringLiteral("Un messaggio."));
    whenOpen<QMessageBox>([&](QMessageBox &box) {
        note(box);
        box.buttons().constFirst()->click();
    });
    // Only the font is of interest here, so the answer given by clicking the first button is
    // dropped explicitly.
    static_cast<void>(
        platform->askYesNo(&board, QStringLiteral("Tabellone"), QStringLiteral("Una domanda?")));
    whenOpen<QInputDialog>([&](QInputDialog &box) {
        note(box);
        box.reject();
    });
    platform->inputBox(&board, QStringLiteral("?"), QStringLiteral("?"));
    whenOpen<QMessageBox>([&](QMessageBox &box) {
        note(box);
        box.buttons().constFirst()->click();
    });
    platform->showMessage(&other, QStringLiteral("Altro"), QStringLiteral("Un messaggio."));
    whenOpen<QFileDialog>([&](QFileDialog &box) {
        note(box);
        box.reject();
    });
    platform->openFileNames(&board, QStringLiteral("Apri"), QDir::tempPath(), QStringLiteral("Tutti (*)"));
    // An assertion rather than an expectation, because the lines below index the vector and would
    // read past its end if a box had gone unanswered.
    ASSERT_EQ(sizes.size(), 5u);
    EXPECT_EQ(sizes[0], 36);
    EXPECT_EQ(sizes[1], 36);
    EXPECT_EQ(sizes[2], 36);
    EXPECT_NE(sizes[3], 36);
    EXPECT_NE(sizes[4], 36);
}

TEST(InputBox, ReturnsTheTextOrEmptyOnCancel)
{
    auto platform = makeQtPlatform();
    QString label, title;
    whenOpen<QInputDialog>([&](QInputDialog &dialog) {
        label = dialog.labelText();
        title = dialog.windowTitle();
        EXPECT_TRUE(dialog.textValue().isEmpty());
        dialog.setTextValue(QStringLiteral("20 cartelle"));
        dialog.accept();
    });
    // The carriage return in the prompt must reach the label as a line feed, so that the text
    // breaks into two lines. The two spaces in the title must survive as they are.
    EXPECT_EQ(platform->inputBox(nullptr, QStringLiteral("Prima riga.\rSeconda riga."),
                                 QStringLiteral("Scegli  STAMPA")),
              QStringLiteral("20 cartelle"));
    EXPECT_EQ(label, QStringLiteral("Prima riga.\nSeconda riga."));
    EXPECT_EQ(title, QStringLiteral("Scegli  STAMPA"));

    whenOpen<QInputDialog>([](QInputDialog &dialog) {
        // Text is entered before the cancel to prove that it is discarded. QString treats null and
        // empty as equal, so the comparison below accepts either.
        dialog.setTextValue(QStringLiteral("12"));
        dialog.reject();
    });
    EXPECT_EQ(platform->inputBox(nullptr, QStringLiteral("?"), QStringLiteral("?")), QString());
}

TEST(Progress, ShowsThePageInItalianAndReportsTheCancel)
{
    auto platform = makeQtPlatform();
    QWidget owner;
    // Unlike the dialogs above, this call returns while the window is open, so the test acts on it
    // directly and needs no whenOpen.
    auto progress = platform->openProgress(&owner);
    progress->setPage(12, 300);
    auto *dialog = owner.findChild<QProgressDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Stampa della pagina 12 di 300"));
    // The bar counts finished pages: while page 12 is being printed, 11 are done. It would
    // therefore not reach its maximum of 300 while the last page is still in progress.
    EXPECT_EQ(dialog->value(), 11);
    EXPECT_EQ(dialog->maximum(), 300);
    bool italianButton = false;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        italianButton = italianButton || button->text() == QStringLiteral("Annulla");
    EXPECT_TRUE(italianButton);
    EXPECT_FALSE(progress->cancelled());
    dialog->cancel();
    EXPECT_TRUE(progress->cancelled());
    // The window must be gone as soon as the progress object is destroyed; no events are processed
    // before the next line looks for it.
    progress.reset();
    EXPECT_EQ(owner.findChild<QProgressDialog *>(), nullptr);

    // An owner that closes first takes its progress window along.
    auto ownerGone = std::make_unique<QWidget>();
    auto orphan = platform->openProgress(ownerGone.get());
    // Destroying the owner deletes the dialog as its child while the progress object lives on.
    // That object must notice the loss, report it as a cancel so that a print loop would stop, and
    // accept a further setPage without touching the deleted window.
    ownerGone.reset();
    EXPECT_TRUE(orphan->cancelled());
    orphan->setPage(2, 3);
}

// Stands in for the browser: records the addresses the desktop is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    // QDesktopServices finds this method by its name through the meta-object, so it must stay
    // invokable, keep the name passed to setUrlHandler and take a single QUrl.
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
};

TEST(WebPage, OnlyWebAddressesAreOpened)
{
    UrlRecorder recorder;
    // Schemes that must be refused get the recorder too. Should one of them be let through, the
    // address is recorded and the case fails, instead of a program starting on the test machine.
    const QStringList schemes = {"http", "https", "file", "ftp", "mailto", "javascript", "data"};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    auto platform = makeQtPlatform();
    struct Case
    {
        const char *url;
        bool opened;
    };
    // Accepted are http and https, even in capitals and with blanks around the address. Refused
    // are other schemes, addresses without a scheme, https without a host, and empty text.
    const Case cases[] = {
        {"https://www.example.org/", true},
        {"http://www.example.org/pagina?x=1", true},
        {" HTTPS://www.example.org ", true},
        {"www.example.org", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"ftp://www.example.org/", false},
        {"mailto:someone@example.org", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<p>x</p>", false},
        {"https://", false},
        {"", false},
    };
    for (const Case &c : cases) {
        recorder.opened.clear();
        platform->openWebPage(QString::fromLatin1(c.url));
        EXPECT_EQ(recorder.opened.size(), c.opened ? 1 : 0) << c.url;
    }
    // The handlers are global and point to the local recorder, so they are removed before it goes
    // out of scope.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

// The board's questions and messages: Italian buttons, "Sì" answered by
// Enter, Escape answering "No".
TEST(Questions, YesNoAndMessageInItalian)
{
    auto platform = makeQtPlatform();
    QStringList shown;
    whenOpen<QMessageBox>([&](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons())
            shown.append(button->text());
        // Appended after the button texts, so the last entry is the default button, or an empty
        // string if there is none. Two buttons with the first as default give Sì, No, Sì.
        shown.append(box.defaultButton() ? box.defaultButton()->text() : QString());
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_TRUE(platform->askYesNo(nullptr, QStringLiteral("Nuova partita"), QStringLiteral("Cominciare?")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Sì")) && shown.contains(QStringLiteral("No")))
        << shown.join(',').toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("Sì"));
    whenOpen<QMessageBox>([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(
        platform->askYesNo(nullptr, QStringLiteral("Annulla l'ultimo"), QStringLiteral("Annullare?")));
    // "n" answers "No" too. Should it not, the box is answered "Sì" a
    // second later, so that the test fails instead of waiting.
    for (const auto key : {Qt::Key_N, Qt::Key_Escape}) {
        whenOpen<QMessageBox>([key](QMessageBox &box) {
            QTest::keyClick(&box, key);
            // The box is also the timer's context object, so the pending call is dropped when the
            // box is destroyed and cannot reach a dead dialog.
            QTimer::singleShot(1000, &box, [&box] { box.done(QMessageBox::Yes); });
        });
        EXPECT_FALSE(
            platform->askYesNo(nullptr, QStringLiteral("Nuova partita"), QStringLiteral("Cominciare?")))
            << key;
    }
    // Other letters answer nothing.
    whenOpen<QMessageBox>([](QMessageBox &box) {
        // S is the initial of Sì, yet must not confirm. If it did, askYesNo would return true;
        // otherwise the box stays open until the timer closes it with No after 300 ms.
        QTest::keyClick(&box, Qt::Key_S);
        QTest::keyClick(&box, Qt::Key_A);
        QTimer::singleShot(300, &box, [&box] { box.done(QMessageBox::No); });
    });
    EXPECT_FALSE(platform->askYesNo(nullptr, QStringLiteral("Nuova partita"), QStringLiteral("Cominciare?")));

    QString text, ok;
    whenOpen<QMessageBox>([&](QMessageBox &box) {
        text = box.text();
        // Stays empty unless there is exactly one button, so a second button makes the comparison
        // with OK fail.
        ok = box.buttons().size() == 1 ? box.buttons().first()->text() : QString();
        box.accept();
    });
    platform->showMessage(nullptr, QStringLiteral("Registro delle cartelle"),
                          QStringLiteral("riga 7: danneggiata"));
    EXPECT_EQ(text, QStringLiteral("riga 7: danneggiata"));
    EXPECT_EQ(ok, QStringLiteral("OK"));
}

TEST(OpenFiles, ReturnsTheFilesChosenOrNoneOnCancel)
{
    // The folder and the files in it are deleted when this object goes out of scope, also when an
    // assertion ends the test early.
    QTemporaryDir folder;
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        // Opening for writing is what creates the empty file; it is closed when the loop body
        // ends.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto platform = makeQtPlatform();
    QString startedIn;
    whenOpen<QFileDialog>([&](QFileDialog &dialog) {
        startedIn = dialog.directory().absolutePath();
        // As a user types two names into the file name box and presses Enter.
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Each name stands in its own quotes, which is how Qt's file dialog tells several names in
        // one line apart. They are relative to the folder the dialog started in.
        name->setText(QStringLiteral("\"a.txt\" \"b.txt\""));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QStringList chosen = platform->openFileNames(nullptr, QStringLiteral("Scegli il registro"), folder.path(),
                                                 QStringLiteral("Registri (*.txt)"));
    // Sorted because the order in which the dialog returns the files is not part of what is
    // checked.
    chosen.sort();
    EXPECT_EQ(startedIn, QDir(folder.path()).absolutePath());
    EXPECT_EQ(
        chosen,
        (QStringList{folder.filePath(QStringLiteral("a.txt")), folder.filePath(QStringLiteral("b.txt"))}));
    whenOpen<QFileDialog>([](QFileDialog &dialog) { dialog.reject(); });
    EXPECT_TRUE(
        platform->openFileNames(nullptr, QStringLiteral("Scegli"), folder.path(), QString()).isEmpty());
}

} // namespace
} // namespace tombola

#include "dialogs_test.moc"
