// A pipe where the board expects a register: named by a journal or chosen
// by the host, it is refused at once, and the board never waits on it.
#include "board/registers.h"
#include "board/session.h"

#include "board/board_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace tombola::board {
namespace {

using namespace std::chrono_literals;

// Runs call off the test's thread; when it has not answered within a
// second, a writer opens the pipe, which lets a reader blocked on it go.
template <typename Call>
bool answersWithinASecond(const QString &fifo, Call call)
{
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(1s) == std::future_status::ready)
        return true;
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (writer >= 0)
        ::close(writer);
    return false;
}

TEST(Pipes, ARegisterThatIsAPipeIsRefusedAtOnce)
{
    testing::BoardFolder folder;
    const QString file = testing::writeRegister(folder.registers + "/run.csv", test::printedCards(2, 1));
    GameSession session(folder.journals);
    session.start(loadRegisters({file}).set, {});
    ASSERT_TRUE(session.draw(5).done());

    // The journal's register becomes a pipe.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);

    std::optional<Unfinished> found;
    EXPECT_TRUE(answersWithinASecond(file, [&] { found = findUnfinished(folder.journals); }));
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->game);
    EXPECT_TRUE(found->problem.contains(QStringLiteral("pipe (FIFO)"))) << found->problem.toStdString();

    // Chosen by the host, as "Apri registro…" reads it.
    LoadedCards chosen;
    EXPECT_TRUE(answersWithinASecond(file, [&] { chosen = loadRegisters({file}); }));
    EXPECT_EQ(chosen.refused, QStringList{file});
    ASSERT_EQ(chosen.problems.size(), 1);
    EXPECT_TRUE(chosen.problems[0].startsWith(QStringLiteral("run.csv: Non è un file ma una pipe (FIFO)")))
        << chosen.problems[0].toStdString();
}

} // namespace
} // namespace tombola::board
