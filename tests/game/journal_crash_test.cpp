// Kills a real process that writes a journal, at random moments, and
// resumes the game from what it left.
#include "game/appendfile.h"
#include "game/fixtures.h"
#include "game/journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tombola::game {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The driver started on a journal, killed after delay (never, when
// negative); what it printed until then.
struct DriverRun
{
    std::string output;
    bool killed = false;
};

DriverRun runDriver(const fs::path &journal, std::uint32_t seed, std::chrono::microseconds delay)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const std::string seedText = std::to_string(seed);
        ::execl(TOMBOLA_CRASH_DRIVER, TOMBOLA_CRASH_DRIVER, journal.c_str(), seedText.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    DriverRun run;
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        run.killed = ::kill(pid, SIGKILL) == 0;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.killed = run.killed && WIFSIGNALED(status);
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    return run;
}

// The last count of confirmed events the driver printed whole; -1 before
// the journal's first line was confirmed.
int confirmedCount(const std::string &output, std::size_t events)
{
    if (output.ends_with("fine\n"))
        return static_cast<int>(events);
    int confirmed = -1;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        confirmed = std::stoi(output.substr(start, end - start));
    return confirmed;
}

TEST(JournalCrashTest, AGameKilledAnywhereResumesWithEveryConfirmedEvent)
{
    const fs::path folder = fs::temp_directory_path() / ("tombola-crash-" + std::to_string(::getpid()));
    fs::remove_all(folder);

    // One run left alone gives the time a whole game takes.
    const Clock::time_point start = Clock::now();
    const DriverRun whole = runDriver(folder / "intera.txt", 1, std::chrono::microseconds(-1));
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_EQ(confirmedCount(whole.output, test::crashGame(1).events.size()),
              static_cast<int>(test::crashGame(1).events.size()));

    std::mt19937 random(20261218);
    int killedBeforeTheEnd = 0;
    int killedMidGame = 0;
    for (std::uint32_t run = 1; run <= 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const test::CrashGame script = test::crashGame(run);
        const fs::path path = folder / ("diario-" + std::to_string(run) + ".txt");
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, duration.count() * 11 / 10)(random));
        const DriverRun crashed = runDriver(path, run, delay);
        const int confirmed = confirmedCount(crashed.output, script.events.size());
        if (crashed.killed && confirmed < static_cast<int>(script.events.size())) {
            ++killedBeforeTheEnd;
            killedMidGame += confirmed > 0 ? 1 : 0;
        }
        if (confirmed < 0 && !fs::exists(path))
            continue;

        const JournalContents read = readJournal(readWholeFile(path, kMaxJournalBytes));
        if (confirmed < 0) {
            // Killed while writing the first line: at most that line, cut.
            EXPECT_TRUE(read.events.empty());
            continue;
        }
        ASSERT_TRUE(read.readable) << crashed.output;
        EXPECT_EQ(read.start, script.start);
        ASSERT_GE(read.events.size(), static_cast<std::size_t>(confirmed));
        ASSERT_LE(read.events.size(), script.events.size());
        EXPECT_TRUE(std::equal(read.events.begin(), read.events.end(), script.events.begin()));
        if (!read.problems.empty()) {
            ASSERT_EQ(read.problems.size(), 1u);
            EXPECT_EQ(read.problems[0].line, static_cast<int>(read.events.size()) + 2);
            EXPECT_TRUE(read.problems[0].message.starts_with("riga incompleta")) << read.problems[0].message;
        }
        EXPECT_EQ(
            replay(read.start, script.cards, read.events),
            test::playedDirectly(script.cards, script.start.options, script.events, read.events.size()));

        // The board goes on in the same journal: the game ends as scripted.
        {
            AppendFile resumed(path);
            for (std::size_t i = read.events.size(); i < script.events.size(); ++i)
                resumed.append(journalLine(script.events[i]));
            resumed.sync();
        }
        const JournalContents finished = readJournal(readWholeFile(path, kMaxJournalBytes));
        EXPECT_EQ(finished.problems, std::vector<ReadProblem>{});
        EXPECT_EQ(finished.events, script.events);
    }
    // The delays are drawn to land inside the game most of the time.
    EXPECT_GE(killedBeforeTheEnd, 25);
    EXPECT_GE(killedMidGame, 10);
    std::printf("a whole run took %.1f ms; of 50 runs %d were killed before the end, %d of them mid-game\n",
                duration.count() / 1000.0, killedBeforeTheEnd, killedMidGame);
    fs::remove_all(folder);
}

} // namespace
} // namespace tombola::game
