// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a real print run with SIGKILL at random moments, through a CUPS
// scheduler of the test's own, and holds the register the run left against
// the jobs that reached the queue: every page the scheduler accepted must be
// in the register with the same cards, and no other page but the one being
// sent at the kill, marked as perhaps not printed.
#include "game/appendfile.h"
#include "game/card.h"
#include "game/register.h"
#include "generation/cells.h"
#include "platform/units.h"
#include "sheet/cardlook.h"
#include "sheet/sheetlayout.h"
#include "support/pdf_words.h"
#include "support/print_private_cups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace tombola::testing {
namespace {

using game::Card;

constexpr int kSheets = 30; // the driver's run
constexpr int kKills = 24;
constexpr int kWaitMs = 60000;

// ---- The sheet on a job's page, read back from its PDF

struct Point
{
    double x, y; // points
};

Point centre(const sheetlayout::TwipRect &box)
{
    return {(box.left + box.width / 2.0) / kTwipsPerPoint, (box.top + box.height / 2.0) / kTwipsPerPoint};
}

Point centre(const PdfWord &word)
{
    return {(word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2};
}

// The six cards of a page as printed, in the order of the sheet's layout,
// or why they could not be read. Serials are set in 8.25 points, numbers in
// 15; the window lies somewhere on the paper, found from where its six
// serials are, and each number then belongs to the cell whose place it is in.
std::vector<Card> printedCards(const QString &pdf, QString &problem)
{
    const std::vector<PdfPage> pages = readPdfWords(pdf);
    if (pages.size() != 1) {
        problem = QStringLiteral("%1 pages read").arg(pages.size());
        return {};
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    std::vector<const PdfWord *> serials, numbers;
    for (const PdfWord &word : pages[0].words) {
        if (digits.match(word.text).hasMatch())
            (word.yMax - word.yMin < 12 ? serials : numbers).push_back(&word);
    }
    if (serials.size() != kCards) {
        problem = QStringLiteral("%1 serials").arg(serials.size());
        return {};
    }
    // The centre of the six serials against that of their labels in the layout.
    Point shift{0, 0};
    for (int k = 0; k < kCards; ++k) {
        shift.x += (centre(*serials[k]).x - centre(sheetlayout::serialLabel(k)).x) / kCards;
        shift.y += (centre(*serials[k]).y - centre(sheetlayout::serialLabel(k)).y) / kCards;
    }
    const auto distance = [&shift](const PdfWord &word, const sheetlayout::TwipRect &box) {
        return std::max(std::abs(centre(word).x - shift.x - centre(box).x),
                        std::abs(centre(word).y - shift.y - centre(box).y));
    };
    constexpr double kHalfPitch = look::kCellPitch / 2.0 / kTwipsPerPoint;

    std::vector<Card> cards(kCards);
    for (const PdfWord *word : serials) {
        int k = 0;
        while (k < kCards && distance(*word, sheetlayout::serialLabel(k)) > kHalfPitch)
            ++k;
        if (k == kCards || cards[k].serial != 0) {
            problem = QStringLiteral("serial %1 out of place").arg(word->text);
            return {};
        }
        cards[k].serial = word->text.toInt();
    }
    for (const PdfWord *word : numbers) {
        bool placed = false;
        for (int k = 0; k < kCards && !placed; ++k) {
            for (int cell = 0; cell < game::kCardRows * game::kCardColumns && !placed; ++cell) {
                const int row = cell / game::kCardColumns, column = cell % game::kCardColumns;
                std::uint8_t &value = cards[k].cells[row][column];
                if (distance(*word, sheetlayout::numberCell(k, row, column)) < kHalfPitch && value == 0) {
                    value = static_cast<std::uint8_t>(word->text.toInt());
                    placed = true;
                }
            }
        }
        if (!placed) {
            problem = QStringLiteral("number %1 in no free cell").arg(word->text);
            return {};
        }
    }
    for (const Card &card : cards) {
        if (const std::string why = game::cardProblem(card); !why.empty()) {
            problem = QString::fromStdString("card " + std::to_string(card.serial) + ": " + why);
            return {};
        }
    }
    return cards;
}

// ---- The driver, a process of its own

using Clock = std::chrono::steady_clock;

// The driver printing into a register folder, and the lines it told, each
// with the moment it was read.
class Driver
{
public:
    explicit Driver(const QString &folder)
    {
        m_process.setProgram(QStringLiteral(TOMBOLA_CRASH_DRIVER));
        m_process.setArguments({folder});
        m_process.start();
    }
    ~Driver()
    {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;

    // Waits until the driver has told the line; false when it ended first
    // or went silent for a minute.
    bool waitFor(const QString &line)
    {
        while (!told(line)) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(kWaitMs))
                return false;
            readLines();
        }
        return true;
    }
    // Ends the driver: killed, or on its own when kill is false. True when
    // it was killed, false when it had ended by itself.
    bool end(bool kill)
    {
        if (kill)
            m_process.kill();
        m_process.waitForFinished(kWaitMs);
        readLines();
        return m_process.exitStatus() == QProcess::CrashExit;
    }
    bool told(const QString &line) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&line](const auto &l) { return l.first == line; });
    }
    // When it told the line; the time it was asked for when it never did.
    Clock::time_point when(const QString &line) const
    {
        for (const auto &[text, time] : m_lines) {
            if (text == line)
                return time;
        }
        return Clock::now();
    }
    int exitCode() const { return m_process.exitCode(); }
    std::string output()
    {
        QStringList lines;
        for (const auto &line : m_lines)
            lines << line.first;
        return (lines.join(QLatin1Char(' ')) + QStringLiteral(" | ")
                + QString::fromLocal8Bit(m_process.readAllStandardError()))
            .toStdString();
    }

private:
    void readLines()
    {
        while (m_process.canReadLine())
            m_lines.push_back({QString::fromUtf8(m_process.readLine()).trimmed(), Clock::now()});
    }

    QProcess m_process;
    std::vector<std::pair<QString, Clock::time_point>> m_lines;
};

QString pageLine(int page)
{
    return QStringLiteral("pagina %1").arg(page);
}
QString sendLine(int page)
{
    return QStringLiteral("invio %1").arg(page);
}

// ---- The queue

// The jobs the scheduler has not finished with, one line of lpstat each.
QStringList unfinishedJobs()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-l"), QStringLiteral("-o"), PrivateCups::kQueue});
    lpstat.waitForFinished(kWaitMs);
    // A job's first line, then its details indented.
    QStringList jobs;
    for (const QString &line :
         QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(PrivateCups::kQueue))
            jobs << line;
        else if (!jobs.isEmpty())
            jobs.back() += line;
    }
    return jobs;
}

// Waits until every job the scheduler accepted has landed as a file, and
// returns the number of jobs left waiting for the rest of their document
// ("job-incoming": the driver was killed while sending it), which never
// print; -1 when the time ran out. A job of the test's own is sent as a
// mark: the scheduler reads what a killed driver had sent before it has
// taken in a whole new job, and its queue passes jobs on one at a time,
// in order.
int settle(const PrivateCups &cups, const QString &mark, const QString &markFile)
{
    if (QProcess::execute(QStringLiteral("lp"),
                          {QStringLiteral("-s"), QStringLiteral("-d"), PrivateCups::kQueue,
                           QStringLiteral("-t"), mark, markFile})
        != 0)
        return -1;
    QElapsedTimer clock;
    clock.start();
    const QString title = QStringLiteral("title=") + mark;
    for (;;) {
        const QStringList files = cups.jobs();
        const bool marked = std::any_of(files.begin(), files.end(), [&](const QString &file) {
            return cups.optionsOf(file).value(0) == title;
        });
        const QStringList unfinished = unfinishedJobs();
        if (marked && std::all_of(unfinished.begin(), unfinished.end(), [](const QString &job) {
                return job.contains(QStringLiteral("job-incoming"));
            }))
            return int(unfinished.size());
        if (clock.elapsed() > kWaitMs)
            return -1;
        QThread::msleep(20);
    }
}

// The driver's jobs that landed, by page: "title=Tombola, pagina N".
std::vector<QString> pageJobs(const PrivateCups &cups, QString &problem)
{
    static const QRegularExpression pageTitle(QStringLiteral("^title=Tombola, pagina ([0-9]+)$"));
    std::vector<QString> jobs;
    for (const QString &file : cups.jobs()) {
        const QRegularExpressionMatch match = pageTitle.match(cups.optionsOf(file).value(0));
        if (!match.hasMatch())
            continue;
        if (match.captured(1).toInt() != int(jobs.size()) + 1)
            problem = QStringLiteral("job %1 holds page %2 after %3 pages")
                          .arg(file, match.captured(1))
                          .arg(jobs.size());
        jobs.push_back(file);
    }
    return jobs;
}

// ---- The test

class RegisterCrash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int status = m_cups.start();
        if (status == PrivateCups::kCannotRun)
            GTEST_SKIP() << "no CUPS scheduler of our own: " << m_cups.output().toStdString();
        ASSERT_EQ(status, 0) << m_cups.output().toStdString();
        QFile mark(m_folder.filePath(QStringLiteral("mark.txt")));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        mark.write("fine della prova\n");
    }

    // What one run left: the cards of the jobs that reached the queue, page
    // by page, and the register's cards. Leaves the queue empty.
    struct Left
    {
        std::vector<std::vector<Card>> pages;
        int halfSent = 0;
        bool registerFile = false;
        game::RegisterContents read;
    };
    void collect(int run, const QString &folder, Left &left)
    {
        left.halfSent = settle(m_cups, QStringLiteral("controllo %1").arg(run),
                               m_folder.filePath(QStringLiteral("mark.txt")));
        ASSERT_GE(left.halfSent, 0) << "the queue did not settle";
        QString problem;
        const std::vector<QString> jobs = pageJobs(m_cups, problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        for (const QString &job : jobs) {
            left.pages.push_back(printedCards(job, problem));
            ASSERT_TRUE(problem.isEmpty()) << job.toStdString() << ": " << problem.toStdString();
        }
        // The half-sent jobs go, and with them the files of this run.
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), PrivateCups::kQueue});
        QDir(m_cups.jobsFolder()).removeRecursively();

        const QStringList registers = QDir(folder).entryList({QStringLiteral("registro-*.csv")}, QDir::Files);
        ASSERT_LE(registers.size(), 1) << registers.join(QLatin1Char(' ')).toStdString();
        left.registerFile = !registers.isEmpty();
        if (left.registerFile)
            left.read = game::readRegister(game::readWholeFile(
                QDir(folder).filePath(registers[0]).toStdString(), game::kMaxRegisterBytes));
    }

    PrivateCups m_cups;
    QTemporaryDir m_folder;
};

// The register's cards the same, serials and cells, as the first ones
// printed; the first that differs is told as register lines.
void expectPrinted(const std::vector<Card> &registered, const std::vector<Card> &printed)
{
    for (std::size_t i = 0; i < registered.size() && i < printed.size(); ++i) {
        if (registered[i] != printed[i]) {
            ADD_FAILURE() << "card " << i + 1 << " of the register: " << game::registerLine(registered[i])
                          << "printed: " << game::registerLine(printed[i]);
            return;
        }
    }
}

TEST_F(RegisterCrash, EveryPageThatReachedTheQueueIsInTheRegisterAfterAKill)
{
    std::uint32_t seed = std::random_device{}();
    if (const QByteArray chosen = qgetenv("TOMBOLA_CRASH_SEED"); !chosen.isEmpty())
        seed = chosen.toUInt();
    std::printf("seed %u (TOMBOLA_CRASH_SEED=%u repeats the pages and moments chosen)\n", seed, seed);
    std::mt19937 random(seed);

    // A whole run first: it must leave all its pages in queue and register,
    // and it measures how long the driver takes to render a page (from
    // "pagina" to "invio") and to send it and go on to the next (from
    // "invio" to the next "pagina"), where the kills are aimed.
    using Micros = std::chrono::microseconds;
    Micros render{}, send{};
    {
        const QString folder = m_folder.filePath(QStringLiteral("intera"));
        Driver driver(folder);
        ASSERT_TRUE(driver.waitFor(QStringLiteral("fine"))) << driver.output();
        ASSERT_FALSE(driver.end(false));
        ASSERT_EQ(driver.exitCode(), 0) << driver.output();
        std::vector<Micros> renders, sends;
        for (int page = 1; page < kSheets; ++page) {
            renders.push_back(std::chrono::duration_cast<Micros>(driver.when(sendLine(page))
                                                                 - driver.when(pageLine(page))));
            sends.push_back(std::chrono::duration_cast<Micros>(driver.when(pageLine(page + 1))
                                                               - driver.when(sendLine(page))));
        }
        std::nth_element(renders.begin(), renders.begin() + renders.size() / 2, renders.end());
        std::nth_element(sends.begin(), sends.begin() + sends.size() / 2, sends.end());
        render = renders[renders.size() / 2];
        send = sends[sends.size() / 2];
        std::printf("a page takes %lld us to render, %lld us to send and begin the next\n",
                    static_cast<long long>(render.count()), static_cast<long long>(send.count()));

        Left left;
        ASSERT_NO_FATAL_FAILURE(collect(0, folder, left));
        ASSERT_EQ(left.pages.size(), std::size_t(kSheets));
        ASSERT_TRUE(left.registerFile);
        EXPECT_EQ(left.read.problems, std::vector<game::ReadProblem>{});
        std::vector<Card> printed;
        for (const auto &page : left.pages)
            printed.insert(printed.end(), page.begin(), page.end());
        EXPECT_EQ(left.read.cards.size(), printed.size());
        expectPrinted(left.read.cards, printed);
    }

    int killedMidRun = 0, killedSending = 0, sentAndArrived = 0, sentNotArrived = 0, truncated = 0,
        halfSent = 0;
    for (int run = 1; run <= kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed));
        // A page, then a moment in its rendering or in its sending.
        const int page = std::uniform_int_distribution<int>(1, kSheets)(random);
        const bool sending = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        const double within = std::uniform_real_distribution<double>(0, 1)(random);
        const Micros delay(std::llround(within * double((sending ? send : render).count())));
        const QString line = sending ? sendLine(page) : pageLine(page);

        const QString folder = m_folder.filePath(QStringLiteral("run-%1").arg(run));
        Driver driver(folder);
        ASSERT_TRUE(driver.waitFor(line)) << driver.output();
        std::this_thread::sleep_until(driver.when(line) + delay);
        const bool killed = driver.end(true);
        killedMidRun += killed ? 1 : 0;
        killedSending += killed && sending ? 1 : 0;

        Left left;
        ASSERT_NO_FATAL_FAILURE(collect(run, folder, left));
        halfSent += left.halfSent;
        const std::size_t jobs = left.pages.size();
        std::vector<Card> printed;
        for (const auto &cards : left.pages)
            printed.insert(printed.end(), cards.begin(), cards.end());

        // An empty register, or one with no first line yet, holds no cards.
        const bool readable = left.registerFile && left.read.readable;
        const std::vector<Card> registered = readable ? left.read.cards : std::vector<Card>{};
        std::printf(
            "run %2d: kill %s «%s» + %5lld us: %2zu jobs in the queue%s, %3zu cards in the register\n", run,
            killed ? "after" : "too late for", qPrintable(line), static_cast<long long>(delay.count()), jobs,
            left.halfSent ? qPrintable(QStringLiteral(" (and %1 half sent)").arg(left.halfSent)) : "",
            registered.size());

        // Every card that reached the queue, in order; beyond them at most
        // the page being sent at the kill, marked as perhaps not printed.
        const std::vector<int> &unconfirmed = left.read.unconfirmed;
        ASSERT_GE(registered.size(), printed.size()) << "pages that reached the queue are missing";
        expectPrinted(registered, printed);
        ASSERT_TRUE(unconfirmed.empty() || unconfirmed.size() == std::size_t(kCards)) << unconfirmed.size();
        for (std::size_t i = 0; i < unconfirmed.size(); ++i)
            EXPECT_EQ(unconfirmed[i], registered[registered.size() - unconfirmed.size() + i].serial);
        ASSERT_LE(registered.size(), printed.size() + unconfirmed.size())
            << "the register holds cards that never reached the queue, and does not say so";
        // The driver tells of page K after page K - 1 was confirmed.
        EXPECT_GE(registered.size(), std::size_t(kCards * (page - 1)))
            << "a page confirmed before the kill is lost";
        if (!killed) {
            // Ended before the kill came: the whole run.
            EXPECT_TRUE(driver.told(QStringLiteral("fine"))) << driver.output();
            EXPECT_EQ(jobs, std::size_t(kSheets));
            EXPECT_EQ(registered.size(), printed.size());
            EXPECT_TRUE(unconfirmed.empty());
        }
        if (left.registerFile && !left.read.readable) {
            // Made for the first page, killed before its first line, so
            // before the page was sent.
            ASSERT_EQ(jobs, 0u) << left.read.problems[0].message;
            std::printf("  EMPTY: the register was made, but not its first line (%s)\n",
                        left.read.problems[0].message.c_str());
        }
        if (readable && !left.read.problems.empty()) {
            // Appends are whole writes, so no line should be cut short; if
            // one were, only the last could be.
            ++truncated;
            ASSERT_EQ(left.read.problems.size(), 1u) << left.read.problems[1].message;
            EXPECT_TRUE(left.read.problems[0].message.starts_with("riga incompleta"))
                << left.read.problems[0].message;
            std::printf("  TRUNCATED: the register's last line is cut short (%s)\n",
                        left.read.problems[0].message.c_str());
        } else {
            EXPECT_EQ(registered.size() % kCards, 0u) << "the register holds part of a page";
        }
        if (!unconfirmed.empty()) {
            const bool arrived = registered.size() == printed.size();
            ++(arrived ? sentAndArrived : sentNotArrived);
            std::printf("  BEING SENT: page %zu is in the register as perhaps not printed; it %s the queue\n",
                        registered.size() / kCards, arrived ? "reached" : "did not reach");
        }
        std::fflush(stdout);
    }
    std::printf(
        "%d of %d runs killed (%d aimed at a page being sent): the register named the page being sent "
        "%d times, %d of them a page that reached the queue; %d half-sent jobs, %d truncated lines\n",
        killedMidRun, kKills, killedSending, sentAndArrived + sentNotArrived, sentAndArrived, halfSent,
        truncated);
    // Only a kill aimed at the last page's sending may come too late.
    EXPECT_GT(killedMidRun, kKills / 2);
}

} // namespace
} // namespace tombola::testing
