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

const QString kPrompt = QStringLiteral(
    "Inserisci il numero di cartelle da stampare.\r"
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
    platform.fakePrinter.onPrint = [&](QWidget &printed) {
        EXPECT_EQ(&printed, &window);
        EXPECT_TRUE(window.cmdOK().isHidden());
        serials.push_back(window.Label2(0).text() + "-" + window.Label2(5).text());
        // A resize while printing must not ask: the run holds the window.
        window.resize(800, 600);
    };
    window.cmdOK().click();

    EXPECT_EQ(serials, (std::vector<QString>{"1-6", "7-12"}));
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
