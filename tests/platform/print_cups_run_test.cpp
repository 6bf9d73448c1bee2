// SPDX-License-Identifier: GPL-3.0-or-later
// Print runs of the real sheet window through the real Qt platform to a CUPS
// scheduler of the test's own, which refuses jobs or stops in the middle of
// a run: the run must end at the failed page, tell why, and count exactly
// the pages that arrived.
#include "sheet/frmcart.h"

#include "game/appendfile.h"
#include "game/register.h"
#include "sheet/sheet_fixture.h"
#include "support/print_private_cups.h"
#include "support/print_real_platform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numeric>
#include <vector>

namespace tombola::testing {
namespace {

class CupsRun : public ::testing::Test
{
protected:
    // One scheduler for every suite of the process: libcups reads the
    // scheduler's address only once.
    static void SetUpTestSuite()
    {
        if (!s_cups)
            s_cups = new PrivateCups;
    }

    void SetUp() override
    {
        const int status = s_cups->start();
        if (status == PrivateCups::kCannotRun)
            GTEST_SKIP() << "no CUPS scheduler of our own: " << s_cups->output().toStdString();
        ASSERT_EQ(status, 0) << s_cups->output().toStdString();
    }
    void TearDown() override { s_cups->stop(); }

    // Prints pages of the sheet window, one run.
    void print(int pages)
    {
        frmCart window(platform, designerDefaults());
        window.printRun().totale = 6 * pages;
        window.cmdOK_Click();
        EXPECT_EQ(platform.chosenPrinter, PrivateCups::kQueue);
        EXPECT_FALSE(window.cmdOK().isHidden());
    }

public:
    static PrivateCups *s_cups;

protected:
    RealPlatform platform;
};

PrivateCups *CupsRun::s_cups = nullptr;

// Stops the scheduler once every test has run.
class CupsEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete CupsRun::s_cups;
        CupsRun::s_cups = nullptr;
    }
};
const ::testing::Environment *const kCupsEnvironment
    = ::testing::AddGlobalTestEnvironment(new CupsEnvironment);

// The reason in Italian, the scheduler's own words after it as a detail.
const QString kRefused
    = QStringLiteral("La stampante «tombola-test» non accetta lavori in questo momento. (dettaglio: «");
const QString kGone
    = QStringLiteral("Il servizio di stampa non è in funzione o non si raggiunge. (dettaglio: «");

// The message of a run of `pages` that failed at `page` after `printed`
// pages, for the kind of reason given.
void expectTold(const QStringList &messages, int page, int pages, int printed, const QString &reasonStart)
{
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1String(" | ")).toStdString();
    const QStringList lines = messages[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << messages[0].toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("La stampa si è interrotta alla pagina %1 di %2.").arg(page).arg(pages));
    EXPECT_TRUE(lines[1].startsWith(reasonStart)) << lines[1].toStdString();
    // The scheduler's own reason follows.
    EXPECT_GT(lines[1].size(), reasonStart.size() + 3) << lines[1].toStdString();
    EXPECT_EQ(lines[2],
              QStringLiteral("Pagine stampate prima dell'errore: %1 di %2.").arg(printed).arg(pages));
}

TEST_F(CupsRun, EveryPageArrivesAsAJobWithTheDialogsChoices)
{
    // Greyscale, Letter paper and two pages a sheet, the last kept among the
    // printer's own options of the dialog's properties.
    platform.whileDialogOpen = [](QPrintDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("grayscale"))->click();
        whenOpen("QPrintPropertiesDialog", [](QDialog &properties) {
            auto *paper = properties.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
            auto *perSheet = properties.findChild<QComboBox *>(QStringLiteral("pagesPerSheetCombo"));
            ASSERT_TRUE(paper && perSheet);
            paper->setCurrentIndex(paper->findText(QStringLiteral("Letter"), Qt::MatchStartsWith));
            perSheet->setCurrentIndex(perSheet->findText(QStringLiteral("2 "), Qt::MatchStartsWith));
            properties.accept();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("properties"))->click();
    };
    print(3);
    PrivateCups::waitUntilDrained();

    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char(' ')).toStdString();
    const QStringList jobs = s_cups->jobs();
    ASSERT_EQ(jobs.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QStringList options = s_cups->optionsOf(jobs[page - 1]);
        EXPECT_TRUE(options.contains(QStringLiteral("title=Tombola, pagina %1").arg(page))) << page;
        EXPECT_TRUE(options.contains(QStringLiteral("copies=1")));
        ASSERT_EQ(options.size(), 3);
        const QStringList attributes = options[2].split(QLatin1Char(' '));
        for (const char *expected :
             {"media=Letter", "print-color-mode=monochrome", "sides=one-sided", "number-up=2"})
            EXPECT_TRUE(attributes.contains(QLatin1String(expected)))
                << expected << " in " << options[2].toStdString();
    }
}

TEST_F(CupsRun, AQueueThatRefusesInTheMiddleEndsTheRunAtThatPage)
{
    platform.watched().beforeJob = [](int page) {
        if (page == 4) {
            ASSERT_TRUE(PrivateCups::command(QStringLiteral("cupsreject"), {PrivateCups::kQueue}));
        }
    };
    print(10);
    PrivateCups::waitUntilDrained();

    expectTold(platform.messages, 4, 10, 3, kRefused);
    EXPECT_EQ(s_cups->jobs().size(), 3);
}

TEST_F(CupsRun, ASchedulerStoppedInTheMiddleEndsTheRunAtThatPage)
{
    platform.watched().beforeJob = [](int page) {
        if (page != 4)
            return;
        // The third job is let through to its backend before the scheduler goes.
        ASSERT_TRUE(s_cups->waitForJobs(3));
        s_cups->stop();
    };
    print(10);

    expectTold(platform.messages, 4, 10, 3, kGone);
    EXPECT_EQ(s_cups->jobs().size(), 3);
}

TEST_F(CupsRun, AQueueThatRefusesBeforeTheRunPrintsNothing)
{
    ASSERT_TRUE(PrivateCups::command(QStringLiteral("cupsreject"), {PrivateCups::kQueue}));
    print(5);

    expectTold(platform.messages, 1, 5, 0, kRefused);
    EXPECT_TRUE(s_cups->jobs().isEmpty());
}

} // namespace
} // namespace tombola::testing

namespace tombola::testing {
namespace {

// How long a test waits, at most, for what the print service has to say
// after a run (milliseconds).
constexpr int kNewsWithin = 60000;

// The register of one run, read back.
game::RegisterContents readOnlyRegister(const QString &folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("registro-*.csv")}, QDir::Files);
    if (files.size() != 1)
        return {};
    return game::readRegister(game::readWholeFile(
        std::filesystem::path(QDir(folder).filePath(files[0]).toStdU16String()), game::kMaxRegisterBytes));
}

std::vector<int> serials(const std::vector<game::Card> &cards)
{
    std::vector<int> numbers;
    for (const game::Card &card : cards)
        numbers.push_back(card.serial);
    return numbers;
}

std::vector<int> upTo(int last)
{
    std::vector<int> numbers(std::size_t(std::max(last, 0)));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

// A scheduler stopped with SIGSTOP in the middle of a run: it holds its
// socket and never answers.
class StoppedService : public CupsRun
{
protected:
    void SetUp() override
    {
        CupsRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setPrintDeadlines({std::chrono::seconds(30), std::chrono::seconds(8)});
        // A dialog opened again in the same process may offer a file first.
        platform.whileDialogOpen = [](QPrintDialog &dialog) {
            auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
            ASSERT_TRUE(printers);
            printers->setCurrentIndex(printers->findText(PrivateCups::kQueue));
        };
        // Stopped just before the fourth page is sent, the first three
        // having reached the backend; from then on a timer ticks and notes
        // how late each tick is handled.
        platform.watched().beforeJob = [this](int page) {
            if (page != 4)
                return;
            ASSERT_TRUE(s_cups->waitForJobs(3));
            ASSERT_TRUE(s_cups->signal(SIGSTOP));
            m_stopped = true;
            m_clock.start();
            m_ticker.setInterval(100);
            QObject::connect(&m_ticker, &QTimer::timeout, [this] {
                m_longestGap = std::max(m_longestGap, m_clock.restart());
                ++m_ticks;
            });
            m_ticker.start();
            if (afterStop)
                afterStop();
        };
    }
    void TearDown() override
    {
        m_ticker.stop();
        if (m_stopped)
            s_cups->signal(SIGCONT);
        setPrintDeadlines({});
        CupsRun::TearDown();
    }

    // The run's jobs as the scheduler let them through: page numbers of the
    // jobs' titles, in order.
    std::vector<int> pagesArrived() const
    {
        std::vector<int> pages;
        for (const QString &job : s_cups->jobs())
            pages.push_back(s_cups->optionsOf(job).value(0).section(QLatin1Char(' '), -1).toInt());
        return pages;
    }
    // Once the scheduler is back and the window has heard its news: the
    // three pages it let through are what the register holds, and the
    // fourth, given up while sent, either got a job that the program
    // cancelled and told (after the messages already there), or never
    // reached the scheduler and stays as being sent.
    void expectTheRegisterHoldsTheJobs(const QString &folder, qsizetype messagesBefore)
    {
        PrivateCups::waitUntilDrained();
        EXPECT_EQ(pagesArrived(), std::vector<int>({1, 2, 3}));
        const game::RegisterContents contents = readOnlyRegister(folder);
        EXPECT_TRUE(contents.problems.empty());
        const bool cancelled = platform.messages.size() > messagesBefore;
        if (cancelled) {
            ASSERT_EQ(platform.messages.size(), messagesBefore + 1);
            EXPECT_EQ(
                platform.messages.back(),
                QStringLiteral("La pagina 4 di 10, rimasta in sospeso quando la stampa si è fermata, è "
                               "arrivata più tardi al servizio di stampa: il programma l'ha annullata."));
            EXPECT_EQ(serials(contents.cards), upTo(18));
            EXPECT_TRUE(contents.unconfirmed.empty());
        } else {
            EXPECT_EQ(serials(contents.cards), upTo(24));
            EXPECT_EQ(contents.unconfirmed, std::vector<int>({19, 20, 21, 22, 23, 24}));
        }
        std::cout << "[ NOTE     ] the page given up " << (cancelled ? "got a job, cancelled" : "got no job")
                  << "\n";
    }

    // Waits, processing events, until the window follows no job any more.
    // The waits below are bounds, not expectations: each ends as soon as its
    // news comes, and a machine busy with other tests can take many times
    // the service's own deadlines to deliver it.
    static bool waitForTheNews(frmCart &window, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (window.printRun().following() && clock.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !window.printRun().following();
    }

    QTemporaryDir registers;
    std::function<void()> afterStop;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_longestGap = 0;
    int m_ticks = 0;
    bool m_stopped = false;
};

TEST_F(StoppedService, TheWindowAnswersAndAnnullaTakesEffectAtOnce)
{
    frmCart window(platform, designerDefaults());
    window.keepRegisters(registers.path());
    window.printRun().totale = 60;
    // "Annulla" two seconds into the wait.
    QElapsedTimer sinceCancel;
    afterStop = [&] {
        QTimer::singleShot(2000, [&] {
            ASSERT_TRUE(platform.openedProgress());
            platform.openedProgress()->cancel();
            sinceCancel.start();
        });
    };
    window.cmdOK_Click();
    const qint64 cancelTook = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;

    ASSERT_TRUE(m_stopped) << platform.messages.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(m_ticks, 15) << "the window stopped answering while the service was stopped";
    EXPECT_LT(m_longestGap, 1000);
    EXPECT_GE(cancelTook, 0);
    EXPECT_LT(cancelTook, 1000);
    std::cout << "[ NOTE     ] longest wait for a tick: " << m_longestGap << " ms; Annulla took "
              << cancelTook << " ms\n";
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(window.cmdOK().isHidden());
    // The page being sent stays as being sent.
    game::RegisterContents contents = readOnlyRegister(registers.path());
    EXPECT_EQ(serials(contents.cards), upTo(24));
    EXPECT_EQ(contents.unconfirmed, std::vector<int>({19, 20, 21, 22, 23, 24}));

    // Woken up, the scheduler answers the request it held: the job of the
    // page given up, if it makes one, is cancelled and the host told.
    ASSERT_TRUE(s_cups->signal(SIGCONT));
    m_stopped = false;
    ASSERT_TRUE(waitForTheNews(window, kNewsWithin));
    expectTheRegisterHoldsTheJobs(registers.path(), 0);
}

TEST_F(StoppedService, NoAnswerForTheDeadlineEndsTheRunWithThePagesCounted)
{
    setPrintDeadlines({std::chrono::seconds(3), std::chrono::seconds(4)});
    frmCart window(platform, designerDefaults());
    window.keepRegisters(registers.path());
    window.printRun().totale = 60;
    QElapsedTimer run;
    run.start();
    window.cmdOK_Click();

    ASSERT_TRUE(m_stopped) << platform.messages.join(QLatin1Char(' ')).toStdString();
    EXPECT_LT(m_longestGap, 1000);
    EXPECT_GE(m_ticks, 20);
    std::cout << "[ NOTE     ] longest wait for a tick: " << m_longestGap << " ms; the run took "
              << run.elapsed() << " ms\n";
    expectTold(platform.messages, 4, 10, 3,
               QStringLiteral("Il servizio di stampa non risponde da 3 secondi: "));
    EXPECT_EQ(
        platform.messages.value(0).split(QLatin1Char('\n')).value(1),
        QStringLiteral("Il servizio di stampa non risponde da 3 secondi: la pagina che si stava inviando "
                       "forse non è stata stampata."));
    game::RegisterContents contents = readOnlyRegister(registers.path());
    EXPECT_EQ(serials(contents.cards), upTo(24));
    EXPECT_EQ(contents.unconfirmed.size(), 6u);

    // Still stopped: nothing changes for the second deadline, and the host
    // is told the pages still wait.
    platform.messages.clear();
    QElapsedTimer clock;
    clock.start();
    while (platform.messages.isEmpty() && clock.elapsed() < kNewsWithin)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(
        platform.messages[0],
        QStringLiteral("Le pagine 1-3 di 10 sono ancora in attesa: la stampante non risponde. Se non escono, "
                       "le loro cartelle non vanno giocate."));
    contents = readOnlyRegister(registers.path());
    EXPECT_EQ(contents.cards.size(), 24u);

    // Woken up, the scheduler answers the request it held for the fourth
    // page; the pages before it keep their unknown end.
    ASSERT_TRUE(s_cups->signal(SIGCONT));
    m_stopped = false;
    ASSERT_TRUE(waitForTheNews(window, kNewsWithin));
    expectTheRegisterHoldsTheJobs(registers.path(), 1);
}

} // namespace
} // namespace tombola::testing
