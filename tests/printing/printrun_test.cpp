/*
 * Drives a whole print run, from the click on the button to the messages after it, against a fake
 * platform and a fake sheet that write into one shared log. A test queues an answer for the
 * printer dialog, sets the number of cards, clicks, and then compares the log, the pages and the
 * messages. Later fixtures attach a record that hears which sheets were printed: first a fake one,
 * then the real register writing files into a temporary folder. The order of calls matters
 * throughout, because a card counts as printed once the printer has confirmed its page.
 */
#include "printing/printrun.h"
#include "printing/registerfile.h"

#include "game/appendfile.h"
#include "game/fixtures.h"
#include "game/register.h"
#include "generation/generator.h"
#include "generation/textcells.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <stdexcept>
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

    SheetCards genera() override
    {
        // Logged before the generator runs, so a call that throws is counted too. That is why the
        // longest run shows 5462 entries of "genera" for 5461 printed pages.
        m_log.push_back("genera");
        return generator.genera();
    }
    void setPrintButtonVisible(bool visible) override
    {
        buttonVisible = visible;
        m_log.push_back(visible ? "button shown" : "button hidden");
    }
    void holdWindow(bool held) override
    {
        windowHeld = held;
        m_log.push_back(held ? "window held" : "window released");
    }
    float outerWidthTwips() const override { return outerWidth; }
    float outerHeightTwips() const override { return outerHeight; }
    QWidget &imageWindow() override { return window; }
    void paintSheet(QPainter &, const SheetCards &) override {}
    // The six cards the cells show.
    SheetCards sheetCards() const
    {
        SheetCards cards;
        for (int k = 0; k < kCards; ++k) {
            cards[k].serial = std::stoi(std::string(cells.serial(k)));
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    // The six cards share the same three rows of cells, side by side: card k
                    // starts at column kColumns * k, so column 4 of card 2 is found at 2 *
                    // kColumns + 4. An empty cell is read as 0, the mark for no number.
                    const std::string_view text = cells.number(CellRow(r), kColumns * k + c);
                    cards[k].cells[r][c] = text.empty() ? 0 : std::uint8_t(std::stoi(std::string(text)));
                }
            }
        }
        return cards;
    }

    TextCells cells;
    ClockRandomSource random;
    // Built from the cells and the random source, so it has to be declared after both. It lives as
    // long as the sheet, which is why a second run in the same test goes on from the last serial
    // number instead of starting at 1.
    Generator generator{cells, random};
    QWidget window;
    bool buttonVisible = true;
    bool windowHeld = false;
    // A4 landscape is 16838 x 11906 twips: 1357 and 506 twips to spare.
    float outerWidth = 15481;
    // Half of 1357 is 678.5, rounded to the even 678, and half of 506 is 253: hence the "origin
    // -678 -253" that the tests expect in landscape.
    float outerHeight = 11400;

private:
    std::vector<std::string> &m_log;
};

// Members are built in the order they are declared, and each needs those before it: the log is the
// fake printer's own list, the sheet writes into that log, and the run holds the platform, the
// dialog and the sheet. Moving one up would hand out a reference to something not yet built.
class PrintRunTest : public ::testing::Test
{
protected:
    // The user confirms the printer dialog, choosing the given orientation.
    void confirmPrinter(Orientation orientation = Orientation::Landscape)
    {
        // Each answer serves one opening of the dialog, so a test that prints twice calls this
        // twice. With no answer left the dialog counts as cancelled, which some tests use on
        // purpose.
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
    // Six cards fill a sheet and a part of a sheet takes a whole one: 32766 is exactly 6 * 5461,
    // and one card more needs page 5462. Rounding up by first adding 5 to 32767 would leave the
    // 16-bit range. Zero and negative counts give no pages.
    const std::pair<int, int> cases[]
        = {{1, 1}, {5, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}, {32766, 5461}, {32767, 5462}, {0, 0}, {-3, 0}};
    for (auto [cards, pages] : cases)
        EXPECT_EQ(pagesFor(cards).value(), pages) << cards << " cards";
}

TEST(PrintingPages, CentringOffsetHalvesToEven)
{
    struct Case
    {
        double page, window;
        int offset;
    };
    // The offset is minus half of page less window, with halves going to the even neighbour: 16838
    // - 15481 = 1357 gives -678.5 and so -678, while 1359 gives -679.5 and so -680. The last two
    // cases land exactly on the lowest and highest 16-bit values.
    const Case cases[] = {
        {16838, 15481, -678}, // -678.5
        {16838, 15479, -680}, // -679.5
        {16838, 16838, 0},       {11906, 11905, 0}, // -0.5
        {11906, 11903, -2}, // -1.5
        {16838, 15480.5f, -679}, // -678.75
        {11906, 12906, 500}, // window larger than the page
        {65536, 0, -32768},      {0, 65534, 32767},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centringOffset(c.page, c.window).value(), c.offset) << c.page << " - " << c.window;
    // One step past each end of the range: 65536 / 2 = 32768 is one too high, and -65538 / 2 =
    // -32769 one too low. Both must throw rather than wrap round.
    EXPECT_THROW(centringOffset(0, 65536), OverflowError);
    EXPECT_THROW(centringOffset(65538, 0), OverflowError);
}

TEST_F(PrintRunTest, PrintsEachPageInOrderWithTheButtonHidden)
{
    std::vector<bool> buttonWhilePrinting;
    std::vector<bool> runningWhilePrinting;
    // Called while a page is being printed, so it catches states that are gone by the time the
    // click returns: the button hidden and the run marked as running.
    platform.fakePrinter.onPrint = [&](QWidget &window) {
        EXPECT_EQ(&window, &sheet.window);
        buttonWhilePrinting.push_back(sheet.buttonVisible);
        runningWhilePrinting.push_back(run.running());
    };
    // Puts the progress calls into the same log, which shows that each page is announced before
    // its cards are generated. Returning false means the user has not cancelled.
    platform.cancelProgressAt = [this](int page, int total) {
        log.push_back("progress " + std::to_string(page) + "/" + std::to_string(total));
        return false;
    };
    confirmPrinter();
    run.totale = 12;

    run.cmdOK_Click();

    // One page a line:
    // clang-format off
    const std::vector<std::string> expected = {
        "button hidden", "dialog", "window held",
        "progress 1/2", "genera", "orientation 2", "origin -678 -253", "printForm", "endDoc",
        "progress 2/2", "genera", "orientation 2", "origin -678 -253", "printForm", "endDoc",
        "endRun", "window released", "button shown"};
    // clang-format on
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(platform.messages.empty());

    EXPECT_EQ(buttonWhilePrinting, std::vector<bool>(2, false));
    EXPECT_EQ(runningWhilePrinting, std::vector<bool>(2, true));
    EXPECT_FALSE(run.running());
    ASSERT_EQ(platform.printerShown.size(), 1u);
    EXPECT_EQ(platform.printerShown[0].orientation, Orientation::Landscape); // opens with landscape chosen
    EXPECT_TRUE(platform.printerShown[0].cancelError);
    EXPECT_EQ(platform.progressOpened, 1);
    EXPECT_EQ(run.totale.value(), 12);
    EXPECT_EQ(run.pagine.value(), 2);
    // The last of the six cards on the second sheet: 2 * 6 = 12, so the cells still show the sheet
    // printed last.
    EXPECT_EQ(sheet.cells.serial(5), "12");
}

TEST_F(PrintRunTest, PagesForTheCountAsked)
{
    const std::pair<int, int> cases[] = {{1, 1}, {6, 1}, {12, 2}, {13, 3}};
    // The fake printer counts pages over the whole test, so each run is measured by the difference
    // from the count before it.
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
        // A value that no run here would work out, to show that a click with no positive count
        // returns before the number of pages is touched.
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
        dialog.orientation = Orientation::Portrait;
        // The page turns while the dialog is still open, so the run finds 11906 x 16838 when it
        // works out the offsets. The sheet is wider than that page, which makes the horizontal
        // offset positive: 1787.5, rounded to the even 1788.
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
    void setOrientation(Orientation orientation) override
    {
        FakePrinter::setOrientation(orientation);
        // Swaps the sides only when the page does not already lie as asked. The run sets the
        // orientation again for each page, and a plain swap would turn the second page back.
        if ((orientation == Orientation::Portrait) != (width < height))
            std::swap(width, height);
    }
};

// Hands the run the turning printer in place of the fake platform's own. Calls therefore land in
// the log of this printer, and that is the list the sheet must be given too.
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
    // This answer does not log "dialog", so the expected list goes from the hidden button straight
    // to the held window.
    platform.printerAnswers.push_back([](CommonDialog &d) {
        d.orientation = Orientation::Portrait;
        return true;
    });
    run.totale = 12;

    run.cmdOK_Click();

    // Landscape A4 as reported before the run: 1357 and 506 twips to spare.
    const std::vector<std::string> page
        = {"genera", "orientation 1", "origin -678 -253", "printForm", "endDoc"};
    // Were the offsets taken after the first "orientation 1", the page would be 11906 x 16838 and
    // the origin would read 1788 -2719. The same -678 -253 on both pages shows they are worked out
    // once, before that call.
    std::vector<std::string> expected = {"button hidden", "window held"};
    for (int p = 0; p < 2; ++p)
        expected.insert(expected.end(), page.begin(), page.end());
    expected.insert(expected.end(), {"endRun", "window released", "button shown"});
    EXPECT_EQ(log, expected);
    EXPECT_LT(platform.turning.width, platform.turning.height);
}

// Each way a run can end early: how many pages were printed, and what the
// user is told after it (nothing for their own cancel).
struct Failure
{
    const char *name;
    // Runs after the dialog's answer has been queued and before the click, so a case can clear or
    // replace that answer as well as set up the printer and the generator.
    std::function<void(FakePlatform &, FakeSheet &)> arrange;
    int pagesPrinted;
    std::optional<RunFailure> told; // the run's 5 pages filled in
};

// These texts must stand above kFailures: globals of one file are initialised from top to bottom,
// and the table copies them as it is built.
const std::string kRefused = "La stampante ha rifiutato il lavoro: prova";
const std::string kDiskFull = "Spazio su disco esaurito: il file «c.pdf» non è stato salvato.";
const QString kSerialsUsedUp = QStringLiteral(
    "Le cartelle di questa finestra hanno esaurito i numeri di serie: per stamparne altre chiudi la "
    "finestra delle cartelle e genera di nuovo le cartelle.");

class PrintRunFailure : public PrintRunTest, public ::testing::WithParamInterface<Failure>
{};

// Runs once for each row of kFailures, always with 30 cards and so 5 pages. Whatever goes wrong,
// the ending must be the same: the document closed, the window released, the button back once, and
// the count and number of pages left as they were.
TEST_P(PrintRunFailure, EndsAtTheFirstFailureWithTheButtonShownAgainAndTellsWhy)
{
    confirmPrinter();
    GetParam().arrange(platform, sheet);
    run.totale = 30;

    run.cmdOK_Click();

    const testing::FakePrinter &printer = platform.fakePrinter;
    // A printer that confirms its pages at the end of the run has none confirmed page by page, so
    // such rows carry 0 here. Their confirmed pages are checked through the message instead.
    EXPECT_EQ(printer.confirmsAtEndRun ? 0 : printer.pagesEnded, GetParam().pagesPrinted);
    // At most the page that failed was generated beyond those that ended, so nothing goes on after
    // the failure.
    EXPECT_LE(count("genera"), printer.pagesEnded + 1);
    ASSERT_GE(log.size(), 2u);
    // The row with the cancelled dialog passes through here too, so the run is closed even when no
    // page was begun.
    EXPECT_EQ(log[log.size() - 3], "endRun");
    EXPECT_EQ(log.back(), "button shown");
    EXPECT_EQ(count("button shown"), 1);
    EXPECT_TRUE(sheet.buttonVisible);
    EXPECT_FALSE(sheet.windowHeld);
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.totale.value(), 30);
    EXPECT_EQ(run.pagine.value(), 5);

    if (!GetParam().told) {
        EXPECT_TRUE(platform.messages.empty());
        return;
    }
    // The rows leave the total of pages at 0; it is filled in here, where the count of 30 cards is
    // set, before the expected message is built.
    RunFailure told = *GetParam().told;
    told.pages = 5;
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Stampa non riuscita"));
    EXPECT_EQ(platform.messages[0].text, failureMessage(told));
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The values of a RunFailure are, in order, the page reached, the total of pages, the pages
// confirmed, whether the failure came at the closing of the document, and the reason. A row with
// no RunFailure expects no message at all, as when the user cancelled.
const Failure kFailures[] = {
    Failure{"DialogCancelled", [](FakePlatform &p, FakeSheet &) { p.printerAnswers.clear(); }, 0, {}},
    Failure{
        "ProgressCancelledAfterSecondPage",
        [](FakePlatform &p, FakeSheet &) { p.cancelProgressAt = [](int page, int) { return page == 2; }; },
        2,
        {}},
    Failure{"PrinterFailsOnThirdPage", [](FakePlatform &p, FakeSheet &) { p.fakePrinter.failAfterPages = 2; },
            2, RunFailure{3, 0, 2, false, q(kRefused)}},
    Failure{"JobRefusedOnThirdPage", [](FakePlatform &p, FakeSheet &) { p.fakePrinter.failEndDocAt = 3; }, 2,
            RunFailure{3, 0, 2, false, q(kRefused)}},
    Failure{"JobRefusedOnFirstPage", [](FakePlatform &p, FakeSheet &) { p.fakePrinter.failEndDocAt = 1; }, 0,
            RunFailure{1, 0, 0, false, q(kRefused)}},
    Failure{"OriginOutsideSixteenBits", [](FakePlatform &p, FakeSheet &) { p.fakePrinter.width = 100000; }, 0,
            RunFailure{1, 0, 0, false,
                       QStringLiteral("La carta scelta è troppo grande per centrarvi le cartelle.")}},
    Failure{"OrientationTheDialogDoesNotKnow",
            [](FakePlatform &p, FakeSheet &) {
                // Replaces the answer already queued, so the dialog is confirmed but with an
                // orientation that is neither of the known two. Calling front needs that answer to
                // be there, which the test sees to.
                p.printerAnswers.front() = [](CommonDialog &d) {
                    d.orientation = static_cast<Orientation>(3);
                    return true;
                };
            },
            0,
            RunFailure{1, 0, 0, false,
                       QStringLiteral("Il dialogo di stampa non ha indicato un orientamento della pagina.")}},
    Failure{"SerialNumbersRunOut", [](FakePlatform &, FakeSheet &s) { s.generator.seriale = 32767 - 6 * 3; },
            3, RunFailure{4, 0, 3, false, kSerialsUsedUp}},
    // Into a file: the document holds its pages only once it is closed.
    Failure{"FileCannotBeClosed",
            [](FakePlatform &p, FakeSheet &) {
                p.fakePrinter.confirmsAtEndRun = true;
                p.fakePrinter.endRunFailure = kDiskFull;
            },
            0, RunFailure{5, 0, 0, true, q(kDiskFull)}},
    Failure{"FileFullAtThirdPageToldOnce",
            [](FakePlatform &p, FakeSheet &) {
                // Two failures in one run: the third page is refused, and closing the document
                // then fails as well. The message must carry the first reason, with 0 pages
                // confirmed because the file was not completed.
                p.fakePrinter.confirmsAtEndRun = true;
                p.fakePrinter.failEndDocAt = 3;
                p.fakePrinter.failReason = kDiskFull;
                p.fakePrinter.endRunFailure = "il secondo errore non è detto";
            },
            0, RunFailure{3, 0, 0, false, q(kDiskFull)}},
    Failure{"FileSerialNumbersRunOutKeepsItsPages",
            [](FakePlatform &p, FakeSheet &s) {
                p.fakePrinter.confirmsAtEndRun = true;
                // The last serial number used is set to 32749, so three sheets take 32750 to 32767
                // and the fourth overflows. The file still closes well, hence 3 pages confirmed in
                // the message.
                s.generator.seriale = 32767 - 6 * 3;
            },
            0, RunFailure{4, 0, 3, false, kSerialsUsedUp}},
    Failure{"FileCancelledAfterSecondPageKeepsItsPages",
            [](FakePlatform &p, FakeSheet &) {
                p.fakePrinter.confirmsAtEndRun = true;
                p.cancelProgressAt = [](int page, int) { return page == 2; };
            },
            0,
            {}},
};

INSTANTIATE_TEST_SUITE_P(Printing, PrintRunFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure> &info) {
                             // Becomes part of the test's name, for which GoogleTest accepts
                             // letters and digits and wants no duplicates, so the names in the
                             // table are written without spaces.
                             return std::string(info.param.name);
                         });

TEST(PrintRunMessage, SaysWhichPageWhyAndHowManyWerePrinted)
{
    EXPECT_EQ(failureMessage({3, 100, 2, false, QStringLiteral("La stampante ha rifiutato il lavoro: no.")}),
              QStringLiteral("La stampa si è interrotta alla pagina 3 di 100.\n"
                             "La stampante ha rifiutato il lavoro: no.\n"
                             "Pagine stampate prima dell'errore: 2 di 100."));
    // With the flag set the message speaks of the closing of the document, after the last page,
    // instead of an interruption at a page.
    EXPECT_EQ(failureMessage({7, 7, 0, true, QStringLiteral("Spazio su disco esaurito.")}),
              QStringLiteral("La stampa si è interrotta alla chiusura del documento, dopo la pagina 7 di 7.\n"
                             "Spazio su disco esaurito.\n"
                             "Pagine stampate prima dell'errore: 0 di 7."));
}

// Notes in the printer's log what a run tells its record, and keeps the
// sheets it hears of.
class FakeRecord : public PrintRecord
{
public:
    explicit FakeRecord(std::vector<std::string> &log) : m_log(log) {}

    void runStarted(int pages) override { m_log.push_back("started " + std::to_string(pages)); }
    void sheetsPrinted(std::span<const SheetCards> sheets) override
    {
        m_log.push_back("printed " + std::to_string(sheets.size()));
        // Calls are counted from 1, so the default 0 matches none. The failing call has already
        // been logged, but it throws before its sheets are kept, so they do not appear in printed.
        if (++m_calls == failAtCall)
            throw std::runtime_error("Il registro delle cartelle non può essere scritto.");
        printed.insert(printed.end(), sheets.begin(), sheets.end());
    }
    void runEnded() override { m_log.push_back("ended"); }

    std::vector<SheetCards> printed;
    int failAtCall = 0; // 1 for the first call of sheetsPrinted
private:
    std::vector<std::string> &m_log;
    int m_calls = 0;
};

// Adds a record to the run and keeps, for each page, the cards the window showed while it was
// printed. Comparing shown with record.printed tells pages sent from pages confirmed. One answer
// of the dialog is queued, enough for a single run.
class PrintRecordTest : public PrintRunTest
{
protected:
    PrintRecordTest()
    {
        run.setRecord(&record);
        // What the window showed as each page was printed.
        platform.fakePrinter.onPrint = [this](QWidget &) { shown.push_back(sheet.sheetCards()); };
        confirmPrinter();
    }
    std::vector<int> serials() const
    {
        std::vector<int> numbers;
        for (const SheetCards &cards : record.printed) {
            for (const game::Card &card : cards)
                numbers.push_back(card.serial);
        }
        return numbers;
    }
    static std::vector<int> upTo(int last)
    {
        std::vector<int> numbers(std::size_t(last), 0);
        std::iota(numbers.begin(), numbers.end(), 1);
        return numbers;
    }

    FakeRecord record{log};
    std::vector<SheetCards> shown;
};

TEST_F(PrintRecordTest, HearsEachPageWhenThePrinterConfirmsIt)
{
    run.totale = 12;
    run.cmdOK_Click();

    // One page a line:
    // clang-format off
    const std::vector<std::string> expected = {
        "button hidden", "dialog", "window held", "started 2",
        "genera", "orientation 2", "origin -678 -253", "printForm", "endDoc", "printed 1",
        "genera", "orientation 2", "origin -678 -253", "printForm", "endDoc", "printed 1",
        "endRun", "ended", "window released", "button shown"};
    // clang-format on
    EXPECT_EQ(log, expected);
    // On paper each page is confirmed by itself, right after its endDoc, which is why the log has
    // "printed 1" twice and not one "printed 2" at the end.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(record.printed, shown);
    EXPECT_EQ(serials(), upTo(12));
    // Every card as a sheet holds it: 15 numbers, five a row.
    for (const SheetCards &cards : record.printed) {
        for (const game::Card &card : cards) {
            for (const auto &row : card.cells)
                EXPECT_EQ(std::count_if(row.begin(), row.end(), [](int n) { return n != 0; }), 5);
        }
    }
}

TEST_F(PrintRecordTest, AFailedPageIsNeverConfirmed)
{
    platform.fakePrinter.failEndDocAt = 2;
    run.totale = 30;
    run.cmdOK_Click();

    // The second page was shown to the printer but refused when its document ended, so it is in
    // shown and not in the record. The end of the run is still told once.
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(record.printed.size(), 1u);
    EXPECT_EQ(record.printed[0], shown[0]);
    EXPECT_EQ(serials(), upTo(6));
    EXPECT_EQ(count("ended"), 1);
}

TEST_F(PrintRecordTest, CancelAfterTheThirdPageKeepsItsEighteenCards)
{
    // A cancel raised as page 3 is announced still lets that page through, so the record holds 3 *
    // 6 = 18 cards, and the user's own cancel brings no message.
    platform.cancelProgressAt = [](int page, int) { return page == 3; };
    run.totale = 60;
    run.cmdOK_Click();

    EXPECT_EQ(record.printed, shown);
    EXPECT_EQ(serials(), upTo(18));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintRecordTest, AFileConfirmsItsPagesWhenItIsClosed)
{
    platform.fakePrinter.confirmsAtEndRun = true;
    run.totale = 18;
    run.cmdOK_Click();

    // Searches for the closing of the file and then looks on both sides of it: no confirmation of
    // the three sheets before, and a single one with all three directly after.
    const auto closed = std::find(log.begin(), log.end(), "endRun");
    EXPECT_EQ(std::count(log.begin(), closed, "printed 3"), 0);
    ASSERT_NE(closed, log.end());
    EXPECT_EQ(*(closed + 1), "printed 3");
    EXPECT_EQ(record.printed, shown);
    EXPECT_EQ(serials(), upTo(18));
}

TEST_F(PrintRecordTest, AFileThatCannotBeClosedConfirmsNothing)
{
    platform.fakePrinter.confirmsAtEndRun = true;
    platform.fakePrinter.endRunFailure = "Spazio su disco esaurito: il file «c.pdf» non è stato salvato.";
    run.totale = 18;
    run.cmdOK_Click();

    EXPECT_TRUE(record.printed.empty());
    EXPECT_EQ(count("ended"), 1);
    EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(PrintRecordTest, ARecordThatFailsStopsTheRunAndIsTold)
{
    // The record fails on the second page after the printer has accepted it. The message therefore
    // counts 2 pages as printed, while the record keeps the 6 cards of the first.
    record.failAtCall = 2;
    run.totale = 30;
    run.cmdOK_Click();

    // The second page reached the printer, but no further page is printed.
    EXPECT_EQ(platform.fakePrinter.pagesEnded, 2);
    EXPECT_EQ(serials(), upTo(6));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              failureMessage(
                  {2, 5, 2, false, QStringLiteral("Il registro delle cartelle non può essere scritto.")}));
}

TEST_F(PrintRecordTest, ACancelledDialogStartsNoRun)
{
    // Drops the answer queued by the fixture, so the dialog is cancelled. The record must then
    // hear neither a start nor an end.
    platform.printerAnswers.clear();
    run.totale = 6;
    run.cmdOK_Click();

    EXPECT_EQ(count("started 1"), 0);
    EXPECT_EQ(count("ended"), 0);
    EXPECT_TRUE(platform.messages.empty());
}

// The real register, kept in a folder of the test's own, of runs that
// started on Christmas Eve at 20:30.
class RegisterFileTest : public PrintRecordTest
{
protected:
    RegisterFileTest() { run.setRecord(&registerFile); }

    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
    game::RegisterContents read(const QString &name) const
    {
        return game::readRegister(game::readWholeFile(
            std::filesystem::path(folder.filePath(name).toStdU16String()), game::kMaxRegisterBytes));
    }
    // The cards of the pages shown, in the order printed.
    std::vector<game::Card> shownCards(std::size_t pages) const
    {
        std::vector<game::Card> cards;
        for (std::size_t p = 0; p < pages; ++p)
            cards.insert(cards.end(), shown[p].begin(), shown[p].end());
        return cards;
    }

    QTemporaryDir root;
    // The folder does not exist when a test begins; the register creates it when it first writes,
    // and until then files gives an empty list.
    QString folderPath = root.filePath(QStringLiteral("registri"));
    QDir folder{folderPath};
    // The clock stands still, so the file names are known beforehand and two runs in one test ask
    // for the same name, which brings out the numbered names.
    RegisterFile registerFile{folderPath, [] { return QDateTime(QDate(2026, 12, 24), QTime(20, 30, 0)); }};
};

TEST_F(RegisterFileTest, EachRunWritesTheCardsItPrintedIntoAFileOfItsOwn)
{
    run.totale = 12;
    run.cmdOK_Click();
    confirmPrinter();
    run.totale = 6;
    run.cmdOK_Click();

    // Sorted by name, the file ending in "-2.csv" comes first, because a hyphen sorts before a
    // full stop. The first run's register is therefore at index 1.
    ASSERT_EQ(files(),
              QStringList({QStringLiteral("registro-2026-12-24_20-30-00-2.csv"),
                           QStringLiteral("registro-2026-12-24_20-30-00.csv")}));
    const game::RegisterContents first = read(files()[1]);
    EXPECT_TRUE(first.readable);
    EXPECT_TRUE(first.problems.empty());
    EXPECT_EQ(first.runStart, "2026-12-24 20:30:00");
    EXPECT_EQ(first.cards, shownCards(2));
    const game::RegisterContents second = read(files()[0]);
    EXPECT_TRUE(second.problems.empty());
    ASSERT_EQ(second.cards.size(), 6u);
    EXPECT_EQ(second.cards.front().serial, 13); // the window's serials run on
    // Both runs name the window they came from, and its look.
    EXPECT_EQ(first.version, 2);
    EXPECT_FALSE(first.sheetWindow.empty());
    EXPECT_EQ(second.sheetWindow, first.sheetWindow);
    EXPECT_EQ(second.style, first.style);
    EXPECT_TRUE(first.ended && second.ended);
}

TEST_F(RegisterFileTest, TheRunsNameTheirWindowAndItsLook)
{
    game::RunStyle style{"BUONE FESTE", 0xc00000, {0x0d5e11, 0x000000, 0xc0c0c0}};
    registerFile.setOrigin("finestra-1", style);
    run.totale = 6;
    run.cmdOK_Click();
    ASSERT_EQ(files().size(), 1u);
    const game::RegisterContents contents = read(files()[0]);
    EXPECT_TRUE(contents.problems.empty());
    EXPECT_EQ(contents.sheetWindow, "finestra-1");
    EXPECT_EQ(contents.style, style);

    // Another window, another session.
    EXPECT_NE(newSheetSession(), newSheetSession());
}

// Whatever is found under the name a run's register would take (a file, a
// link to nowhere, something planted) is left alone: the register takes the
// next free name.
TEST_F(RegisterFileTest, ANameTakenIsNeverWrittenInto)
{
    ASSERT_TRUE(QDir().mkpath(folderPath));
    QFile planted(folder.filePath(QStringLiteral("registro-2026-12-24_20-30-00.csv")));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("del padrone di casa\n");
    planted.close();
    const QString victim = root.filePath(QStringLiteral("altrove.txt"));
    // The link points to a file that does not exist. QFile::exists reports such a link as absent,
    // and opening it for writing would create its target, so the register must treat the name
    // itself as taken.
    ASSERT_TRUE(QFile::link(victim, folder.filePath(QStringLiteral("registro-2026-12-24_20-30-00-2.csv"))));

    run.totale = 6;
    run.cmdOK_Click();

    EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text.toStdString();
    ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
    EXPECT_EQ(planted.readAll(), QByteArray("del padrone di casa\n"));
    EXPECT_FALSE(QFile::exists(victim));
    const game::RegisterContents contents = read(QStringLiteral("registro-2026-12-24_20-30-00-3.csv"));
    EXPECT_EQ(contents.cards, shownCards(1));
}

TEST_F(RegisterFileTest, HoldsOnlyThePagesThatReachedPaper)
{
    struct Case
    {
        const char *what;
        int failEndDocAt;
        int cancelAt;
        std::size_t pages;
    };
    // A 0 switches that kind of ending off, since pages are counted from 1. In the first case page
    // 2 is refused and one page remains; in the second the run stops after page 3 and keeps three.
    const Case cases[] = {{"page 2 fails", 2, 0, 1}, {"cancelled after page 3", 0, 3, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture, so files, shown cards and queued answers of the case
        // before are cleared. An answer left over would stay for a later dialog, and an old file
        // would break the check for a single register.
        for (const QString &name : files())
            ASSERT_TRUE(folder.remove(name));
        shown.clear();
        record.printed.clear();
        platform.fakePrinter.failEndDocAt = c.failEndDocAt;
        platform.cancelProgressAt = [c](int page, int) { return page == c.cancelAt; };
        platform.printerAnswers.clear();
        confirmPrinter();
        run.totale = 60;
        run.cmdOK_Click();

        ASSERT_EQ(files().size(), 1u);
        const game::RegisterContents contents = read(files()[0]);
        EXPECT_TRUE(contents.problems.empty());
        EXPECT_EQ(contents.cards, shownCards(c.pages));
        EXPECT_TRUE(contents.unconfirmed.empty());
    }
}

TEST_F(RegisterFileTest, ARunThatPrintedNothingLeavesNoFile)
{
    // The cards go into the register before their page is sent, so a file was already there when
    // this page was refused. With no page confirmed it has to be gone after the run.
    platform.fakePrinter.failEndDocAt = 1;
    run.totale = 12;
    run.cmdOK_Click();
    run.totale = 6;
    run.cmdOK_Click(); // the printer dialog cancelled

    EXPECT_TRUE(files().empty());
}

TEST_F(RegisterFileTest, ARegisterThatCannotBeWrittenStopsTheRunAndSaysWhy)
{
    // A file where the folder should be.
    QFile blocker(folderPath);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    run.totale = 12;
    run.cmdOK_Click();

    // Stopped before the first page was sent: no card printed unregistered.
    EXPECT_EQ(platform.fakePrinter.pagesEnded, 0);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.contains(
        QStringLiteral("Il registro delle cartelle non è stato scritto. ")))
        << platform.messages[0].text.toStdString();
    EXPECT_TRUE(platform.messages[0].text.contains(folderPath)) << platform.messages[0].text.toStdString();
}

TEST_F(RegisterFileTest, AFullDiskKeepsTheCardsWrittenBeforeIt)
{
    // Room for the first line and one page's cards, not for a second page.
    const std::size_t line = game::registerLine(test::printedCards(1, 1)[0]).size();
    // Nine lines of cards leave room for the six of the first page but not for the twelve of two
    // pages, so the write for the second page is the one that fails.
    testing::FileSizeLimit limit(std::int64_t(80 + 9 * line));
    if (!limit.active())
        GTEST_SKIP() << "no limit of file sizes on this system";
    run.totale = 30;
    run.cmdOK_Click();

    // The second page was not sent, as its cards could not be kept.
    EXPECT_EQ(platform.fakePrinter.pagesEnded, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(
        platform.messages[0].text.startsWith(QStringLiteral("La stampa si è interrotta alla pagina 2 di 5.")))
        << platform.messages[0].text.toStdString();
    ASSERT_EQ(files().size(), 1u);
    const game::RegisterContents contents = read(files()[0]);
    // Whatever part of the second page was written must not remain: the register reads without
    // problems and shows no card waiting for confirmation.
    EXPECT_TRUE(contents.problems.empty());
    EXPECT_TRUE(contents.unconfirmed.empty());
    EXPECT_EQ(contents.cards, shownCards(1));
}

TEST_F(RegisterFileTest, APdfRunKeepsItsCardsOnlyOnceTheFileIsWritten)
{
    bool registerWhilePrinting = false;
    platform.fakePrinter.confirmsAtEndRun = true;
    platform.fakePrinter.onPrint = [this, &registerWhilePrinting](QWidget &) {
        shown.push_back(sheet.sheetCards());
        // Stays true once a register has been seen at any page, so the check after the run covers
        // all three pages and not just the last.
        registerWhilePrinting = registerWhilePrinting || !files().empty();
    };
    run.totale = 18;
    run.cmdOK_Click();

    EXPECT_FALSE(registerWhilePrinting);
    ASSERT_EQ(files().size(), 1u);
    const game::RegisterContents contents = read(files()[0]);
    EXPECT_TRUE(contents.problems.empty());
    EXPECT_TRUE(contents.unconfirmed.empty());
    EXPECT_EQ(contents.cards, shownCards(3));
}

TEST_F(RegisterFileTest, APageBeingSentIsInTheRegisterAlreadyAndMarkedSo)
{
    // What a program killed while the third page is sent leaves behind.
    game::RegisterContents atThePage;
    bool lockedAtThePage = false;
    // Works out the path at each call, because the register has no name until the run has begun.
    // With no file, value(0) gives an empty name instead of reading past the end of the list.
    const auto path
        = [this] { return std::filesystem::path(folder.filePath(files().value(0)).toStdU16String()); };
    platform.fakePrinter.onPrint = [&](QWidget &) {
        shown.push_back(sheet.sheetCards());
        if (shown.size() == 3) {
            // Reads the file in the middle of the run, while the third page is with the printer.
            // The first two pages are confirmed by then, so the unconfirmed serial numbers are
            // those from 2 * 6 + 1 = 13 to 18.
            atThePage = read(files().value(0));
            lockedAtThePage = game::beingWritten(path());
        }
    };
    run.totale = 30;
    run.cmdOK_Click();

    EXPECT_TRUE(atThePage.problems.empty());
    EXPECT_EQ(atThePage.cards, shownCards(3));
    EXPECT_EQ(atThePage.unconfirmed, std::vector<int>({13, 14, 15, 16, 17, 18}));
    // Known for a register still being written: locked, and not ended.
    EXPECT_TRUE(lockedAtThePage);
    EXPECT_FALSE(atThePage.ended);
    // Once the run has ended every page's fate is written.
    const game::RegisterContents after = read(files()[0]);
    EXPECT_EQ(after.cards, shownCards(5));
    EXPECT_TRUE(after.unconfirmed.empty());
    EXPECT_TRUE(after.ended);
    EXPECT_FALSE(game::beingWritten(path()));
}

TEST_F(RegisterFileTest, AFullDiskBeforeTheFirstLineLeavesNoFile)
{
    // Too little even for the first line, so the file is left without content of use and must be
    // removed again, with the user told once.
    testing::FileSizeLimit limit(40);
    if (!limit.active())
        GTEST_SKIP() << "no limit of file sizes on this system";
    run.totale = 6;
    run.cmdOK_Click();

    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(files().empty());
}

TEST_F(PrintRunTest, LongestRunEndsAfter5461PagesWhenSerialNumbersRunOut)
{
    confirmPrinter();
    run.totale = 32767;
    run.cmdOK_Click();

    // 5461 full sheets use the serial numbers up to 32766. Page 5462 can number just its first
    // card, 32767, and the overflow on the next ends the run before that sheet is printed.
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
    // The serial numbers and the count of sheets belong to the generator, which outlives a run, so
    // the second run starts at 7 and brings the sheets to 2.
    EXPECT_EQ(sheet.generator.fogli.value(), 2);
    EXPECT_EQ(count("endRun"), 2);
    EXPECT_EQ(platform.printerShown.size(), 2u);
    EXPECT_EQ(platform.printerShown[1].orientation, Orientation::Landscape);
}

TEST_F(PrintRunTest, AClickDuringTheRunIsIgnored)
{
    // Clicks again from inside the printing of each page, and the dialog's answer below clicks
    // while the dialog is open. A nested run would open a second dialog and use the spare answer,
    // so one dialog, 3 pages for 13 cards and one endRun show that both clicks were ignored.
    platform.fakePrinter.onPrint = [this](QWidget &) { run.cmdOK_Click(); };
    platform.printerAnswers.push_back([this](CommonDialog &d) {
        run.cmdOK_Click();
        d.orientation = Orientation::Landscape;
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
