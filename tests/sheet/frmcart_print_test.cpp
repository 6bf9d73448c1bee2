/*
 * Runs the sheet window against a FakePlatform, whose input box and printer dialog answer from
 * scripted lists and whose printer logs its calls and runs the test's hooks in the middle of a
 * page. A test fills the script, then builds frmCart on that platform, which is declared first so
 * that it outlives the window. The number of cards reaches printRun().totale through the box that
 * opens after show() or a resize, or is set there directly. Pressing the button, or calling
 * cmdOK_Click, prints the whole run before it returns, so what the hooks collected can be checked
 * on the next line.
 */
#include "sheet/frmcart.h"

#include "game/appendfile.h"
#include "game/register.h"
#include "platform/units.h"
#include "printing/countprompt.h"
#include "sheet/sheetlayout.h"
#include "sheet_fixture.h"
#include "support/pdf_words.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tombola::testing {
namespace {

// Compared whole, so the bare \r between the sentences counts as much as the words.
const QString kPrompt
    = QStringLiteral("Inserisci il numero di cartelle da stampare.\r"
                     "Premendo poi il pulsante STAMPA, si attiverà la relativa finestra di dialogo.\r"
                     "Ricorda di scegliere, nelle preferenze, l'orientamento orizzontale.");
// The two spaces before STAMPA are part of the expected title.
const QString kTitle = QStringLiteral("Scegli il numero di cartelle e quindi premi  STAMPA");

// Generous, for loaded machines: waiting ends as soon as the box has opened.
constexpr int kPromptWaitMs = 10000;

// Runs the event loop until the box has opened count times in all since the platform was made, not
// count times more. A surplus box also satisfies it, so a test that forbids one must wait on and
// compare the exact number.
bool waitForPrompts(const FakePlatform &platform, std::size_t count)
{
    return QTest::qWaitFor([&] { return platform.inputCalls.size() >= count; }, kPromptWaitMs);
}

// Plays a user who confirms the printer dialog: true lets the run go on, and the orientation set
// here is the one the printer is later given. A test that scripts no such answer gets a cancelled
// dialog.
bool acceptPrinter(CommonDialog &dialog)
{
    dialog.orientation = Orientation::Landscape;
    return true;
}

TEST(SheetWindowPrinting, ShowingResizingAndMinimisingAskForTheCount)
{
    FakePlatform platform;
    // The second answer has words after its number and still counts as 20.
    platform.inputAnswers = {QStringLiteral("13"), QStringLiteral("20 cartelle"), QStringLiteral("7")};
    frmCart window(platform, designerDefaults());
    // Building the window asks nothing; the first question comes after it is shown.
    EXPECT_TRUE(platform.inputCalls.empty());

    window.show();
    ASSERT_TRUE(waitForPrompts(platform, 1));
    EXPECT_EQ(platform.inputCalls[0].prompt, kPrompt);
    EXPECT_EQ(platform.inputCalls[0].title, kTitle);
    EXPECT_EQ(window.printRun().totale, 13);

    window.resize(900, 700);
    ASSERT_TRUE(waitForPrompts(platform, 2));
    EXPECT_EQ(window.printRun().totale, 20);

    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(waitForPrompts(platform, 3));
    EXPECT_EQ(window.printRun().totale, 7);

    // Twice the settling time leaves room for a late box, which would show that one change of the
    // window had asked twice.
    QTest::qWait(2 * CountPrompt::kSettleMs);
    EXPECT_EQ(platform.inputCalls.size(), 3u);
}

TEST(SheetWindowPrinting, PrintButtonPrintsOneFreshSheetPerPage)
{
    FakePlatform platform;
    // Six cards go on a sheet, so 7 cards need two pages, and the second is printed full, with
    // serials 7 to 12.
    platform.inputAnswers = {QStringLiteral("7")};
    platform.printerAnswers = {acceptPrinter};
    frmCart window(platform, designerDefaults());
    window.show();
    ASSERT_TRUE(waitForPrompts(platform, 1));
    // The offscreen platform draws a frame of 2 units around the client area.
    ASSERT_EQ(window.frameGeometry().size(), QSize(1020, 738));
    // A window unit is 15 twips: 1020 * 15 = 15300 across and 738 * 15 = 11070 down. The centring
    // checked below starts from these outer sizes, frame included.
    ASSERT_EQ(window.outerWidthTwips(), 15300);
    ASSERT_EQ(window.outerHeightTwips(), 11070);

    std::vector<QString> serials;
    std::vector<QSize> printedSizes;
    // Called once for each page, inside the click below. The locals it captures by reference are
    // all still alive then.
    platform.fakePrinter.onPrint = [&](QWidget &printed) {
        EXPECT_EQ(&printed, &window);
        EXPECT_TRUE(window.cmdOK().isHidden());
        // Labels 0 and 5 carry the first and last serial of the sheet, so a page reads as "1-6".
        serials.push_back(window.Label2(0).text() + "-" + window.Label2(5).text());
        printedSizes.push_back(window.size());
        // A resize while printing must not ask, nor change a later page:
        // the run holds the window.
        window.resize(800, 600);
    };
    window.cmdOK().click();

    EXPECT_EQ(serials, (std::vector<QString>{"1-6", "7-12"}));
    // The second page has the full size again although the hook shrank the window to 800 by 600
    // during the first.
    EXPECT_EQ(printedSizes, std::vector<QSize>(2, QSize(1016, 734)));
    EXPECT_EQ(window.size(), QSize(1016, 734));
    EXPECT_EQ(window.printRun().pagine, 2);
    EXPECT_FALSE(window.cmdOK().isHidden());
    // Centred on an A4 landscape page: -(16838 - 15300) / 2, -(11906 - 11070) / 2.
    const auto calls = [&platform](const std::string &call) {
        return std::count(platform.fakePrinter.calls.begin(), platform.fakePrinter.calls.end(), call);
    };
    EXPECT_EQ(calls("origin -769 -418"), 2);
    // Two of each call for two pages: orientation and origin are set anew for each page, and each
    // page is a print document of its own.
    EXPECT_EQ(calls("orientation 2"), 2);
    EXPECT_EQ(calls("printForm"), 2);
    EXPECT_EQ(calls("endDoc"), 2);

    // The resizes made by the hook must not bring up a question after the run either; the one call
    // counted is that of show().
    QTest::qWait(2 * CountPrompt::kSettleMs);
    EXPECT_EQ(platform.inputCalls.size(), 1u);
}

// The print button holds the window's focus; Enter presses it as Space and
// a click do, as every focused button does in the other windows.
TEST(SheetWindowPrinting, EnterAndSpacePressThePrintButton)
{
    // Qt tells the main Enter key (Key_Return) from the one on the keypad (Key_Enter), so both are
    // tried. Each key gets a new platform and window, and the count of dialogs starts from zero.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        FakePlatform platform;
        platform.inputAnswers = {QStringLiteral("6")};
        frmCart window(platform, designerDefaults());
        window.show();
        ASSERT_TRUE(waitForPrompts(platform, 1));
        window.cmdOK().setFocus();
        QTest::keyClick(&window.cmdOK(), key);
        // The printer dialog opened: cancelled, it ends the run.
        EXPECT_EQ(platform.printerShown.size(), 1u);
        EXPECT_FALSE(window.cmdOK().isHidden());
    }
}

// The window keeps its size and state from the first page to the last: it
// is fixed in size while printing, and what is forced on it is undone
// before the next page.
TEST(SheetWindowPrinting, KeepsItsSizeAndStateWhilePrinting)
{
    FakePlatform platform;
    // 18 cards make three pages, one more than the two that disturb the window, so the third shows
    // whether the second disturbance was undone.
    platform.inputAnswers = {QStringLiteral("18")};
    platform.printerAnswers = {acceptPrinter};
    frmCart window(platform, designerDefaults());
    window.show();
    ASSERT_TRUE(waitForPrompts(platform, 1));
    const QSize size = window.size();
    // The limits before the run, to be found again after it.
    const QSize minimum = window.minimumSize(), maximum = window.maximumSize();

    struct Seen
    {
        QSize size, minimum, maximum;
        Qt::WindowStates state;
    };
    std::vector<Seen> seen;
    platform.fakePrinter.onPrint = [&](QWidget &) {
        // Recorded before the window is disturbed, so each entry shows how the window came to its
        // page: the second tells whether the minimising on the first was undone.
        seen.push_back({window.size(), window.minimumSize(), window.maximumSize(), window.windowState()});
        if (seen.size() == 1)
            window.setWindowState(Qt::WindowMinimized);
        else if (seen.size() == 2)
            window.setWindowState(Qt::WindowMaximized);
        // Delivers the forced change while the run is still going; left in the queue, it might
        // take effect only after the last page.
        QCoreApplication::processEvents();
    };
    window.cmdOK().click();

    ASSERT_EQ(seen.size(), 3u);
    for (const Seen &page : seen) {
        EXPECT_EQ(page.size, size);
        // Equal minimum and maximum are what fixes a widget's size in Qt.
        EXPECT_EQ(page.minimum, size);
        EXPECT_EQ(page.maximum, size);
        EXPECT_EQ(page.state, Qt::WindowNoState);
    }
    // Free again once the run has ended.
    EXPECT_EQ(window.minimumSize(), minimum);
    EXPECT_EQ(window.maximumSize(), maximum);
    // Were the limits still in force, Qt would clamp this resize to the old size.
    window.resize(800, 600);
    EXPECT_EQ(window.size(), QSize(800, 600));
}

TEST(SheetWindowPrinting, ThePrintedCardsAreThoseItsCellsShow)
{
    FakePlatform platform;
    frmCart window(platform, designerDefaults(), std::make_unique<ScriptedRandom>());
    // Generated twice so that the cells hold the second sheet, serials 7 to 12; a sheet() that
    // still returned the first would be caught.
    window.genera();
    window.genera();

    const SheetCards cards = window.sheet();
    constexpr CellRow kRows[3] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};
    for (int k = 0; k < kCards; ++k) {
        EXPECT_EQ(cards[k].serial, 7 + k);
        int numbers = 0;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // A row of cells runs on across all the cards, nine columns to each: card 2,
                // column 4 is cell 9 * 2 + 4 = 22.
                const QString text = window.cell(kRows[r], kColumns * k + c).text();
                // A blank cell has an empty text in the window and a 0 in the card.
                EXPECT_EQ(cards[k].cells[r][c], text.isEmpty() ? 0 : text.toInt()) << k << r << c;
                numbers += text.isEmpty() ? 0 : 1;
            }
        }
        EXPECT_EQ(numbers, 15);
    }
}

// The pages a run painted, read back from a PDF with poppler: each number
// by the cell it stands in, each serial by its ring.
std::vector<SheetCards> sheetsOnPages(const QString &pdf)
{
    std::vector<SheetCards> sheets;
    for (const PdfPage &page : readPdfWords(pdf)) {
        // Starts as all zeros, so a cell in which no number is found reads as blank.
        SheetCards sheet{};
        // Points from twips.
        const auto inside = [](const PdfWord &word, const sheetlayout::TwipRect &box) {
            // The middle of the word decides, so a glyph box that reaches a little over the edge
            // still belongs to its cell. A point is 1/72 inch and a twip 1/1440, hence 20 twips to
            // a point.
            const double x = (word.xMin + word.xMax) / 2 * kTwipsPerPoint;
            const double y = (word.yMin + word.yMax) / 2 * kTwipsPerPoint;
            return x >= box.left && x <= box.left + box.width && y >= box.top && y <= box.top + box.height;
        };
        for (const PdfWord &word : page.words) {
            bool isNumber = false;
            const int value = word.text.toInt(&isNumber);
            // Phrases and other text are passed over; a number that lies in none of the boxes is
            // dropped as well.
            if (!isNumber)
                continue;
            for (int k = 0; k < kCards; ++k) {
                if (inside(word, sheetlayout::serialCircle(k)))
                    sheet[k].serial = value;
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < kColumns; ++c)
                        if (inside(word, sheetlayout::numberCell(k, r, c)))
                            sheet[k].cells[r][c] = std::uint8_t(value);
            }
        }
        sheets.push_back(sheet);
    }
    return sheets;
}

// The register holds the sheets the run painted onto the pages that were
// printed, and none of the page that failed.
TEST(SheetWindowPrinting, TheRegisterHoldsTheSheetsPaintedOnThePagesPrinted)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakePlatform platform;
    platform.printerAnswers = {acceptPrinter};
    // The third page fails when its document is ended, which is after it was painted. It therefore
    // appears in the PDF but must not appear in the register.
    platform.fakePrinter.failEndDocAt = 3;
    frmCart window(platform, designerDefaults());
    window.keepRegisters(folder.filePath(QStringLiteral("registri")));

    // Every page the run paints goes into a PDF file of the test's own, one
    // window unit to a pixel at 96 dots per inch.
    const QString pdfFile = folder.filePath(QStringLiteral("pagine.pdf"));
    QPdfWriter pdf(pdfFile);
    pdf.setResolution(96);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter;
    platform.fakePrinter.onPaint = [&](PageImage &page) {
        // begin() opens the first page of the PDF by itself; newPage() is needed from the second
        // on.
        ASSERT_TRUE(painter.isActive() ? pdf.newPage() : painter.begin(&pdf));
        page.paint(painter);
    };
    // 30 cards make the five pages named in the message. Set directly, the count needs neither a
    // shown window nor an answer in the box.
    window.printRun().totale = 30;
    window.cmdOK_Click();
    // Finishes the PDF file, which cannot be read back before this.
    painter.end();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.startsWith(
        QStringLiteral("La stampa si è interrotta alla pagina 3 di 5.")));
    const std::vector<SheetCards> painted = sheetsOnPages(pdfFile);
    // Two printed pages and the failed one; pages 4 and 5 were never begun.
    ASSERT_EQ(painted.size(), 3u);
    std::vector<game::Card> printed;
    for (std::size_t p = 0; p < 2; ++p)
        printed.insert(printed.end(), painted[p].begin(), painted[p].end());
    for (const game::Card &card : printed)
        EXPECT_EQ(game::cardProblem(card), "") << card.serial;
    // Two sheets of six come before it, so the failed page began at serial 13.
    EXPECT_EQ(painted[2][0].serial, 13);

    const QStringList registers = QDir(folder.filePath(QStringLiteral("registri"))).entryList(QDir::Files);
    ASSERT_EQ(registers.size(), 1);
    const game::RegisterContents contents = game::readRegister(game::readWholeFile(
        std::filesystem::path(
            QDir(folder.filePath(QStringLiteral("registri"))).filePath(registers[0]).toStdU16String()),
        game::kMaxRegisterBytes));
    EXPECT_TRUE(contents.problems.empty());
    // The cards of the failed page are not listed as unconfirmed either; they leave no trace in
    // what is read back.
    EXPECT_TRUE(contents.unconfirmed.empty());
    // Compares order as well as content: page by page, and by card index within a page.
    EXPECT_EQ(contents.cards, printed);
}

TEST(SheetWindowPrinting, AFailedRunIsToldOverTheWindow)
{
    FakePlatform platform;
    platform.printerAnswers = {acceptPrinter};
    platform.fakePrinter.failEndDocAt = 2;
    frmCart window(platform, designerDefaults());
    // 18 cards are three pages, so the failure on the second leaves one unprinted.
    window.printRun().totale = 18;
    window.cmdOK_Click();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.startsWith(
        QStringLiteral("La stampa si è interrotta alla pagina 2 di 3.")));
    EXPECT_FALSE(window.cmdOK().isHidden());
}

TEST(SheetWindowPrinting, ClosingUnloadsTheWindowButNotWhilePrinting)
{
    FakePlatform platform;
    platform.inputAnswers = {QStringLiteral("6")};
    platform.printerAnswers = {acceptPrinter};
    // On the heap because WA_DeleteOnClose deletes the window; the QPointer turns null when that
    // happens.
    QPointer<frmCart> window = new frmCart(platform, designerDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    ASSERT_TRUE(waitForPrompts(platform, 1));

    // Starts as true so that the test also fails if the hook is never called.
    bool closedWhilePrinting = true;
    platform.fakePrinter.onPrint = [&](QWidget &) { closedWhilePrinting = window->close(); };
    window->cmdOK().click();
    // Closing with WA_DeleteOnClose only posts the deletion. Sending it here makes a window that
    // wrongly accepted the close vanish before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closedWhilePrinting);
    // An ASSERT, since the lines below use the window.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(platform.fakePrinter.pagesPrinted, 1);

    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

} // namespace
} // namespace tombola::testing
