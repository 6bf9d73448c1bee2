#include "sheet/frmcart.h"

#include "printing/countprompt.h"
#include "sheet_fixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tombola::testing {
namespace {

const QString kPrompt
    = QStringLiteral("Inserisci il numero di cartelle da stampare.\r"
                     "Premendo poi il pulsante STAMPA, si attiverà la relativa finestra di dialogo.\r"
                     "Ricorda di scegliere, nelle preferenze, l'orientamento orizzontale.");
const QString kTitle = QStringLiteral("Scegli il numero di cartelle e quindi premi  STAMPA");

// Generous, for loaded machines: waiting ends as soon as the box has opened.
constexpr int kPromptWaitMs = 10000;

bool waitForPrompts(const FakePlatform &platform, std::size_t count)
{
    return QTest::qWaitFor([&] { return platform.inputCalls.size() >= count; }, kPromptWaitMs);
}

bool acceptPrinter(CommonDialog &dialog)
{
    dialog.orientation = Orientation::Landscape;
    return true;
}

TEST(SheetWindowPrinting, ShowingResizingAndMinimisingAskForTheCount)
{
    FakePlatform platform;
    platform.inputAnswers = {QStringLiteral("13"), QStringLiteral("20 cartelle"), QStringLiteral("7")};
    frmCart window(platform, designerDefaults());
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

    QTest::qWait(2 * CountPrompt::kSettleMs);
    EXPECT_EQ(platform.inputCalls.size(), 3u);
}

TEST(SheetWindowPrinting, PrintButtonPrintsOneFreshSheetPerPage)
{
    FakePlatform platform;
    platform.inputAnswers = {QStringLiteral("7")};
    platform.printerAnswers = {acceptPrinter};
    frmCart window(platform, designerDefaults());
    window.show();
    ASSERT_TRUE(waitForPrompts(platform, 1));
    // The offscreen platform draws a frame of 2 units around the client area.
    ASSERT_EQ(window.frameGeometry().size(), QSize(1020, 738));
    ASSERT_EQ(window.outerWidthTwips(), 15300);
    ASSERT_EQ(window.outerHeightTwips(), 11070);

    std::vector<QString> serials;
    std::vector<QSize> printedSizes;
    platform.fakePrinter.onPrint = [&](QWidget &printed) {
        EXPECT_EQ(&printed, &window);
        EXPECT_TRUE(window.cmdOK().isHidden());
        serials.push_back(window.Label2(0).text() + "-" + window.Label2(5).text());
        printedSizes.push_back(window.size());
        // A resize while printing must not ask, nor change a later page:
        // the run holds the window.
        window.resize(800, 600);
    };
    window.cmdOK().click();

    EXPECT_EQ(serials, (std::vector<QString>{"1-6", "7-12"}));
    EXPECT_EQ(printedSizes, std::vector<QSize>(2, QSize(1016, 734)));
    EXPECT_EQ(window.size(), QSize(1016, 734));
    EXPECT_EQ(window.printRun().pagine, 2);
    EXPECT_FALSE(window.cmdOK().isHidden());
    // Centred on an A4 landscape page: -(16838 - 15300) / 2, -(11906 - 11070) / 2.
    const auto calls = [&platform](const std::string &call) {
        return std::count(platform.fakePrinter.calls.begin(), platform.fakePrinter.calls.end(), call);
    };
    EXPECT_EQ(calls("origin -769 -418"), 2);
    EXPECT_EQ(calls("orientation 2"), 2);
    EXPECT_EQ(calls("printForm"), 2);
    EXPECT_EQ(calls("endDoc"), 2);

    QTest::qWait(2 * CountPrompt::kSettleMs);
    EXPECT_EQ(platform.inputCalls.size(), 1u);
}

// The print button holds the window's focus; Enter presses it as Space and
// a click do, as every focused button does in the other windows.
TEST(SheetWindowPrinting, EnterAndSpacePressThePrintButton)
{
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
    platform.inputAnswers = {QStringLiteral("18")};
    platform.printerAnswers = {acceptPrinter};
    frmCart window(platform, designerDefaults());
    window.show();
    ASSERT_TRUE(waitForPrompts(platform, 1));
    const QSize size = window.size();
    const QSize minimum = window.minimumSize(), maximum = window.maximumSize();

    struct Seen
    {
        QSize size, minimum, maximum;
        Qt::WindowStates state;
    };
    std::vector<Seen> seen;
    platform.fakePrinter.onPrint = [&](QWidget &) {
        seen.push_back({window.size(), window.minimumSize(), window.maximumSize(), window.windowState()});
        if (seen.size() == 1)
            window.setWindowState(Qt::WindowMinimized);
        else if (seen.size() == 2)
            window.setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
    };
    window.cmdOK().click();

    ASSERT_EQ(seen.size(), 3u);
    for (const Seen &page : seen) {
        EXPECT_EQ(page.size, size);
        EXPECT_EQ(page.minimum, size);
        EXPECT_EQ(page.maximum, size);
        EXPECT_EQ(page.state, Qt::WindowNoState);
    }
    // Free again once the run has ended.
    EXPECT_EQ(window.minimumSize(), minimum);
    EXPECT_EQ(window.maximumSize(), maximum);
    window.resize(800, 600);
    EXPECT_EQ(window.size(), QSize(800, 600));
}

TEST(SheetWindowPrinting, ThePrintedCardsAreThoseItsCellsShow)
{
    FakePlatform platform;
    frmCart window(platform, designerDefaults(), std::make_unique<ScriptedRandom>());
    window.genera();
    window.genera();

    const SheetCards cards = window.sheet();
    constexpr CellRow kRows[3] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};
    for (int k = 0; k < kCards; ++k) {
        EXPECT_EQ(cards[k].serial, 7 + k);
        int numbers = 0;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const QString text = window.cell(kRows[r], kColumns * k + c).text();
                EXPECT_EQ(cards[k].cells[r][c], text.isEmpty() ? 0 : text.toInt()) << k << r << c;
                numbers += text.isEmpty() ? 0 : 1;
            }
        }
        EXPECT_EQ(numbers, 15);
    }
}

TEST(SheetWindowPrinting, AFailedRunIsToldOverTheWindow)
{
    FakePlatform platform;
    platform.printerAnswers = {acceptPrinter};
    platform.fakePrinter.failEndDocAt = 2;
    frmCart window(platform, designerDefaults());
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
    QPointer<frmCart> window = new frmCart(platform, designerDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    ASSERT_TRUE(waitForPrompts(platform, 1));

    bool closedWhilePrinting = true;
    platform.fakePrinter.onPrint = [&](QWidget &) { closedWhilePrinting = window->close(); };
    window->cmdOK().click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closedWhilePrinting);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(platform.fakePrinter.pagesPrinted, 1);

    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

} // namespace
} // namespace tombola::testing
