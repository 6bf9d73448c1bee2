// SPDX-License-Identifier: GPL-3.0-or-later
// The print runs of the evening: which are of the evening, when they clash
// with the runs the board plays by default, and what a choice of them
// yields.
#include "board/evening.h"
#include "board/session.h"
#include "board/texts.h"

#include "board/board_fixture.h"
#include "game/register.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace tombola::board {
namespace {

using testing::BoardFolder;

// A run's register of version 2, from a sheet window, written at a time.
QString writeRun(const QString &path, const std::vector<game::Card> &cards, const std::string &window,
                 const QDateTime &written)
{
    // The temporary folder starts out empty, so the registers folder has to be made before the
    // first run is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The header keeps whole seconds only, so the milliseconds of the given time are lost; the
    // empty third field leaves the run without a card style.
    std::string text = game::registerHeader(game::RunOrigin{
        written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(), window, std::nullopt});
    for (const game::Card &card : cards)
        text += game::registerLine(card);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    // Flushed before the time is set: bytes still in the buffer would be written at close and move
    // the modification time to the present.
    EXPECT_TRUE(file.flush());
    EXPECT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    // Absolute, so that the tests can compare it directly with the paths the board's functions
    // return.
    return QFileInfo(path).absoluteFilePath();
}

// Each test gets five registers in a temporary folder of its own, with ages counted back from one
// instant.
class Evening : public ::testing::Test
{
protected:
    BoardFolder folder;
    QDateTime now = QDateTime::currentDateTime();
    // Yesterday's run, a run of another window tonight with serials 1-12,
    // the latest window's two runs (1-24, 25-48) and a run 49-60.
    QString yesterday, other, first, second, apart;

    void SetUp() override
    {
        const QString r = folder.registers;
        // Thirteen hours old, one more than the twelve the tests look back. Four sheets of six
        // give serials 1-24.
        yesterday = writeRun(r + "/a.csv", test::printedCards(4, 1), "ieri", now.addSecs(-13 * 3600));
        // Its serials 1-12 fall inside the 1-24 of the first run of the latest window, the one
        // clash of the evening.
        other = writeRun(r + "/d.csv", test::printedCards(2, 2), "altra", now.addSecs(-3600));
        apart = writeRun(r + "/e.csv", test::printedCards(2, 5, 49), "lontana", now.addSecs(-3000));
        first = writeRun(r + "/b.csv", test::printedCards(4, 3), "ultima", now.addSecs(-600));
        second = writeRun(r + "/c.csv", test::printedCards(4, 4, 25), "ultima", now.addSecs(-300));
    }
};

TEST_F(Evening, RunsOfTheEveningThatClashAreListedWithTheDefaultOnesTicked)
{
    const QStringList latest = latestWindowRegisters(folder.registers);
    ASSERT_EQ(latest, (QStringList{first, second}));
    // One clash brings in the whole evening, so the run 49-60 is listed too although it shares no
    // serial.
    const std::vector<EveningRun> runs = clashingEvening(folder.registers, latest, now.addSecs(-12 * 3600));
    ASSERT_EQ(runs.size(), 4u);
    // Oldest first: by file name the order would be b, c, d, e instead of d, e, b, c.
    const QString expected[] = {other, apart, first, second};
    const bool byDefault[] = {false, false, true, true};
    // Cards, lowest serial, highest serial.
    const int ranges[][3] = {{12, 1, 12}, {12, 49, 60}, {24, 1, 24}, {24, 25, 48}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].file, expected[i]);
        EXPECT_EQ(runs[i].byDefault, byDefault[i]);
        EXPECT_EQ(runs[i].cards, ranges[i][0]);
        EXPECT_EQ(runs[i].lowestSerial, ranges[i][1]);
        EXPECT_EQ(runs[i].highestSerial, ranges[i][2]);
    }
    EXPECT_EQ(eveningRunEntry(runs[2].runStart, runs[2].cards, runs[2].lowestSerial, runs[2].highestSerial),
              QStringLiteral("Stampa del %1 — 24 cartelle: 1-24")
                  .arg(now.addSecs(-600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));

    // Nothing to choose when no run of the evening clashes: yesterday's
    // run is not of the evening, the run 49-60 clashes with none.
    QFile::remove(other);
    EXPECT_TRUE(clashingEvening(folder.registers, latest, now.addSecs(-12 * 3600)).empty());
}

TEST_F(Evening, TheEveningBeginsWithTheEndOfTheLastFinishedGame)
{
    const QStringList latest = latestWindowRegisters(folder.registers);
    // With no game in the journals the evening reaches back twelve hours.
    EXPECT_EQ(eveningStart(folder.journals, now), now.addSecs(-12 * 3600));
    // A game played to its end after the clashing run was printed.
    GameSession session(folder.journals);
    session.start(loadRegisters(latest).set, {});
    std::vector<int> order(90);
    for (int i = 0; i < 90; ++i)
        order[std::size_t(i)] = i + 1;
    // The fixed seed gives the same order at every run of the test.
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (const int n : order) {
        if (session.game().finished())
            break;
        // A win is confirmed before the next number is drawn, and as the confirmation may end the
        // game, that is asked again before drawing.
        if (!session.game().pendingWinners().empty()) {
            ASSERT_TRUE(session.confirm().done());
        }
        if (!session.game().finished()) {
            ASSERT_TRUE(session.draw(n).done());
        }
    }
    ASSERT_TRUE(session.game().finished());
    const QDateTime start = eveningStart(folder.journals, now.addSecs(1));
    // Within the last minute, so it comes from the game just ended and not from the twelve-hour
    // fallback.
    EXPECT_GT(start, now.addSecs(-60));
    EXPECT_TRUE(clashingEvening(folder.registers, latest, start).empty())
        << "the clashing run was printed before the last game ended";
}

TEST_F(Evening, WhatAChoiceYields)
{
    const std::vector<EveningRun> runs
        = clashingEvening(folder.registers, latestWindowRegisters(folder.registers), now.addSecs(-12 * 3600));
    ASSERT_EQ(runs.size(), 4u);
    struct Case
    {
        std::vector<bool> chosen;
        QStringList files;
        bool refused;
    };
    // Ticks follow the list: 1-12, 49-60, 1-24, 25-48. The second case passes because 1-12, 49-60
    // and 25-48 share nothing; the third is refused because 1-12 lies within 1-24.
    const Case cases[] = {
        {{false, false, true, true}, {first, second}, false},
        {{true, true, false, true}, {other, apart, second}, false},
        {{true, false, true, false}, {}, true},
        {{false, false, false, false}, {}, true},
    };
    for (const Case &c : cases) {
        const RunChoice choice = chooseRuns(runs, c.chosen);
        EXPECT_EQ(choice.files, c.files);
        EXPECT_EQ(!choice.problem.isEmpty(), c.refused) << choice.problem.toStdString();
    }
    EXPECT_EQ(chooseRuns(runs, {true, false, true, false}).problem,
              runsClashText(runs[0].runStart, runs[2].runStart));
    // No ticks at all, fewer than the runs, count as nothing chosen.
    EXPECT_EQ(chooseRuns(runs, {}).problem, text(Text::NoRunChosen));
}

} // namespace
} // namespace tombola::board
