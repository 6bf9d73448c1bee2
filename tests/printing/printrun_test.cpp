#include "printing/printrun.h"

#include "generation/generator.h"
#include "generation/textcells.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tombola {
namespace {

using testing::FakePlatform;

// The sheet window as the print run sees it: a real generator writing into
// plain text cells, and every call noted in the printer's log, so that the
// order of everything the run does can be read in one place.
class FakeSheet : public PrintTarget
{
public:
    explicit FakeSheet(std::vector<std::string> &log) : m_log(log) {}

    void genera() override
    {
        m_log.push_back("genera");
        generator.genera();
    }
    void setPrintButtonVisible(bool visible) override
    {
        buttonVisible = visible;
        m_log.push_back(visible ? "button shown" : "button hidden");
    }
    float outerWidthTwips() const override { return outerWidth; }
    float outerHeightTwips() const override { return outerHeight; }
    QWidget &imageWindow() override { return window; }

    TextCells cells;
    ClockRandomSource random;
    Generator generator{cells, random};
    QWidget window;
    bool buttonVisible = true;
    // A4 landscape is 16838 x 11906 twips: 1357 and 506 twips to spare.
    float outerWidth = 15481;
    float outerHeight = 11400;

private:
    std::vector<std::string> &m_log;
};

class PrintRunTest : public ::testing::Test
{
protected:
    // The user confirms the printer dialog, choosing the given orientation.
    void confirmPrinter(qint32 orientation = 2)
    {
        platform.printerAnswers.push_back([this, orientation](CommonDialog &dialog) {
            log.push_back("dialog");
            dialog.orientation = orientation;
            return true;
        });
    }
    long count(const std::string &call) const { return std::count(log.begin(), log.end(), call); }

    FakePlatform platform;
    std::vector<std::string> &log = platform.fakePrinter.calls;
    FakeSheet sheet{log};
    CommonDialog dialog;
    PrintRun run{platform, dialog, sheet};
};

TEST(PrintingPages, WholeSheetsForACount)
{
    const std::pair<int, int> cases[] = {{1, 1}, {5, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3},
                                         {32766, 5461}, {32767, 5462}, {0, 0}, {-3, 0}};
    for (auto [cards, pages] : cases)
        EXPECT_EQ(pagesFor(cards).value(), pages) << cards << " cards";
}

TEST(PrintingPages, CentringOffsetHalvesToEven)
{
    struct Case { double page, window; int offset; };
    const Case cases[] = {
        {16838, 15481, -678},   // -678.5
        {16838, 15479, -680},   // -679.5
        {16838, 16838, 0},
        {11906, 11905, 0},      // -0.5
        {11906, 11903, -2},     // -1.5
        {16838, 15480.5f, -679}, // -678.75
        {11906, 12906, 500},    // window larger than the page
        {65536, 0, -32768},
        {0, 65534, 32767},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centringOffset(c.page, c.window).value(), c.offset) << c.page << " - " << c.window;
    EXPECT_THROW(centringOffset(0, 65536), OverflowError);
    EXPECT_THROW(centringOffset(65538, 0), OverflowError);
}

TEST_F(PrintRunTest, PrintsEachPageInOrderWithTheButtonHidden)
{
    std::vector<bool> buttonWhilePrinting;
    std::vector<bool> runningWhilePrinting;
    platform.fakePrinter.onPrint = [&](QWidget &window) {
        EXPECT_EQ(&window, &sheet.window);
        buttonWhilePrinting.push_back(sheet.buttonVisible);
        runningWhilePrinting.push_back(run.running());
    };
    platform.cancelProgressAt = [this](int page, int total) {
        log.push_back("progress " + std::to_string(page) + "/" + std::to_string(total));
        return false;
    };
    confirmPrinter();
    run.totale = 12;

    run.cmdOK_Click();

    const std::vector<std::string> expected = {
        "button hidden", "dialog",
        "progress 1/2", "genera", "orientation 2", "origin -678 -253", "printForm", "endDoc",
        "progress 2/2", "genera", "orientation 2", "origin -678 -253", "printForm", "endDoc",
        "endRun", "button shown"};
    EXPECT_EQ(log, expected);

    EXPECT_EQ(buttonWhilePrinting, std::vector<bool>(2, false));
    EXPECT_EQ(runningWhilePrinting, std::vector<bool>(2, true));
    EXPECT_FALSE(run.running());
    ASSERT_EQ(platform.printerShown.size(), 1u);
    EXPECT_EQ(platform.printerShown[0].orientation, 2); // opens with landscape chosen
    EXPECT_TRUE(platform.printerShown[0].cancelError);
    EXPECT_EQ(platform.progressOpened, 1);
    EXPECT_EQ(run.totale.value(), 12);
    EXPECT_EQ(run.pagine.value(), 2);
    EXPECT_EQ(sheet.cells.serial(5), "12");
}

TEST_F(PrintRunTest, PagesForTheCountAsked)
{
    const std::pair<int, int> cases[] = {{1, 1}, {6, 1}, {12, 2}, {13, 3}};
    int printedBefore = 0;
    for (auto [cards, pages] : cases) {
        SCOPED_TRACE(cards);
        confirmPrinter();
        run.totale = cards;
        run.cmdOK_Click();
        EXPECT_EQ(run.pagine.value(), pages);
        EXPECT_EQ(platform.fakePrinter.pagesPrinted - printedBefore, pages);
        printedBefore = platform.fakePrinter.pagesPrinted;
    }
    EXPECT_EQ(count("genera"), 1 + 1 + 2 + 3);
    EXPECT_EQ(count("endDoc"), 7);
}

TEST_F(PrintRunTest, NothingHappensWithoutAPositiveCount)
{
    for (int cards : {0, -3}) {
        run.totale = cards;
        run.pagine = 4;
        run.cmdOK_Click();
        EXPECT_TRUE(log.empty()) << cards;
        EXPECT_TRUE(platform.printerShown.empty());
        EXPECT_EQ(run.pagine.value(), 4);
    }
}

TEST_F(PrintRunTest, PortraitChosenInTheDialogIsUsedWithThePageSizeItGives)
{
    platform.printerAnswers.push_back([this](CommonDialog &dialog) {
        dialog.orientation = 1;
        std::swap(platform.fakePrinter.width, platform.fakePrinter.height);
        return true;
    });
    run.totale = 7;
    run.cmdOK_Click();
    // -(11906 - 15481) / 2 = 1787.5 and -(16838 - 11400) / 2 = -2719.
    EXPECT_EQ(count("orientation 1"), 2);
    EXPECT_EQ(count("origin 1788 -2719"), 2);
    EXPECT_EQ(count("orientation 2"), 0);
}

// A printer that reports its page size in the orientation last set, as a
// real one does: the offsets must come from the size it reports once the
// dialog has closed, before the run's orientation reaches it.
class TurningPrinter : public testing::FakePrinter
{
public:
    void setOrientation(qint16 orientation) override
    {
        FakePrinter::setOrientation(orientation);
        if ((orientation == 1) != (width < height))
            std::swap(width, height);
    }
};

class TurningPlatform : public FakePlatform
{
public:
    Printer &printer() override { return turning; }
    TurningPrinter turning;
};

TEST(PrintRunOffsets, WorkedOutOnceFromThePageSizeBeforeTheOrientation)
{
    TurningPlatform platform;
    std::vector<std::string> &log = platform.turning.calls;
    FakeSheet sheet{log};
    CommonDialog dialog;
    PrintRun run{platform, dialog, sheet};
    platform.printerAnswers.push_back([](CommonDialog &d) {
        d.orientation = 1;
        return true;
    });
    run.totale = 12;

    run.cmdOK_Click();

    // Landscape A4 as reported before the run: 1357 and 506 twips to spare.
    const std::vector<std::string> page = {"genera", "orientation 1", "origin -678 -253", "printForm", "endDoc"};
    std::vector<std::string> expected = {"button hidden"};
    for (int p = 0; p < 2; ++p)
        expected.insert(expected.end(), page.begin(), page.end());
    expected.insert(expected.end(), {"endRun", "button shown"});
    EXPECT_EQ(log, expected);
    EXPECT_LT(platform.turning.width, platform.turning.height);
}

// Each way a run can fail, and how many pages were ended before it did.
struct Failure
{
    const char *name;
    std::function<void(FakePlatform &, FakeSheet &)> arrange;
    int pagesEnded;
};

class PrintRunFailure : public PrintRunTest, public ::testing::WithParamInterface<Failure>
{
};

TEST_P(PrintRunFailure, EndsSilentlyWithTheButtonShownAgain)
{
    confirmPrinter();
    GetParam().arrange(platform, sheet);
    run.totale = 30;

    run.cmdOK_Click();

    EXPECT_EQ(count("endDoc"), GetParam().pagesEnded);
    EXPECT_LE(count("genera"), GetParam().pagesEnded + 1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "endRun");
    EXPECT_EQ(log.back(), "button shown");
    EXPECT_EQ(count("button shown"), 1);
    EXPECT_TRUE(sheet.buttonVisible);
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.totale.value(), 30);
    EXPECT_EQ(run.pagine.value(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Printing, PrintRunFailure,
    ::testing::Values(
        Failure{"DialogCancelled", [](FakePlatform &p, FakeSheet &) { p.printerAnswers.clear(); }, 0},
        Failure{"PrinterFailsOnThirdPage", [](FakePlatform &p, FakeSheet &) { p.fakePrinter.failAfterPages = 2; }, 2},
        Failure{"ProgressCancelledAfterSecondPage",
                [](FakePlatform &p, FakeSheet &) { p.cancelProgressAt = [](int page, int) { return page == 2; }; }, 2},
        Failure{"OriginOutsideSixteenBits", [](FakePlatform &p, FakeSheet &) { p.fakePrinter.width = 100000; }, 0},
        Failure{"OrientationOutsideSixteenBits",
                [](FakePlatform &p, FakeSheet &) {
                    p.printerAnswers.front() = [](CommonDialog &d) { d.orientation = 70000; return true; };
                }, 0},
        Failure{"SerialNumbersRunOut", [](FakePlatform &, FakeSheet &s) { s.generator.seriale = 32767 - 6 * 3; }, 3}),
    [](const ::testing::TestParamInfo<Failure> &info) { return std::string(info.param.name); });

TEST_F(PrintRunTest, LongestRunEndsAfter5461PagesWhenSerialNumbersRunOut)
{
    confirmPrinter();
    run.totale = 32767;
    run.cmdOK_Click();

    EXPECT_EQ(run.pagine.value(), 5462);
    EXPECT_EQ(platform.fakePrinter.pagesPrinted, 5461);
    EXPECT_EQ(count("endDoc"), 5461);
    EXPECT_EQ(count("genera"), 5462);
    EXPECT_EQ(sheet.cells.serial(0), "32767"); // written just before the overflow
    EXPECT_EQ(sheet.cells.serial(1), "32762"); // the rest still shows sheet 5461
    EXPECT_EQ(sheet.cells.serial(5), "32766");
    EXPECT_TRUE(sheet.buttonVisible);
}

TEST_F(PrintRunTest, SecondRunContinuesSerialNumbersAndPatterns)
{
    run.totale = 6;
    confirmPrinter();
    run.cmdOK_Click();
    EXPECT_EQ(sheet.cells.serial(0), "1");
    EXPECT_EQ(sheet.cells.serial(5), "6");

    confirmPrinter();
    run.cmdOK_Click();
    EXPECT_EQ(sheet.cells.serial(0), "7");
    EXPECT_EQ(sheet.cells.serial(5), "12");
    EXPECT_EQ(sheet.generator.fogli.value(), 2);
    EXPECT_EQ(count("endRun"), 2);
    EXPECT_EQ(platform.printerShown.size(), 2u);
    EXPECT_EQ(platform.printerShown[1].orientation, 2);
}

TEST_F(PrintRunTest, AClickDuringTheRunIsIgnored)
{
    platform.fakePrinter.onPrint = [this](QWidget &) { run.cmdOK_Click(); };
    platform.printerAnswers.push_back([this](CommonDialog &d) {
        run.cmdOK_Click();
        d.orientation = 2;
        return true;
    });
    confirmPrinter(); // would be used by a nested run
    run.totale = 13;
    run.cmdOK_Click();
    EXPECT_EQ(platform.printerShown.size(), 1u);
    EXPECT_EQ(platform.fakePrinter.pagesPrinted, 3);
    EXPECT_EQ(count("endRun"), 1);
}

} // namespace
} // namespace tombola
