// SPDX-License-Identifier: GPL-3.0-or-later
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

struct DriverRun
{
    std::string output;
    bool killed = false;
};

// The driver started on a journal and killed once it has reported
// killAfter confirmed events and a further delay has passed (at once when
// killAfter is -1, never when it is kNever); what it printed until then.
// Waiting for a count rather than a time keeps the kills inside the game
// however busy the machine is; the delay lands them anywhere in the next
// write.
constexpr int kNever = -2;

DriverRun runDriver(const fs::path &journal, std::uint32_t seed, int killAfter,
                    std::chrono::microseconds delay = {})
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
    char buffer[4096];
    const auto readSome = [&] {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            run.output.append(buffer, static_cast<std::size_t>(n));
        return n > 0;
    };
    if (killAfter != kNever) {
        // The driver reports "0" for its first line, then each event's count.
        const std::string wanted = std::to_string(killAfter) + "\n";
        const auto reported = [&] {
            return run.output.starts_with(wanted) || run.output.find("\n" + wanted) != std::string::npos;
        };
        while (killAfter >= 0 && !reported() && readSome()) {}
        std::this_thread::sleep_for(delay);
        run.killed = ::kill(pid, SIGKILL) == 0;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.killed = run.killed && WIFSIGNALED(status);
    while (readSome()) {}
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

    const DriverRun whole = runDriver(folder / "intera.txt", 1, kNever);
    ASSERT_EQ(confirmedCount(whole.output, test::crashGame(1).events.size()),
              static_cast<int>(test::crashGame(1).events.size()));

    std::mt19937 random(20261218);
    int killedBeforeTheEnd = 0;
    int killedMidGame = 0;
    for (std::uint32_t run = 1; run <= 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const test::CrashGame script = test::crashGame(run);
        const fs::path path = folder / ("diario-" + std::to_string(run) + ".txt");
        // Now and then before the first line, now and then after the last.
        const int killAfter
            = std::uniform_int_distribution<int>(-1, static_cast<int>(script.events.size()))(random);
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random));
        const DriverRun crashed = runDriver(path, run, killAfter, delay);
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
    // The kill points are drawn to land inside the game most of the time.
    EXPECT_GE(killedBeforeTheEnd, 25);
    EXPECT_GE(killedMidGame, 10);
    std::printf("of 50 runs %d were killed before the end, %d of them mid-game\n", killedBeforeTheEnd,
                killedMidGame);
    fs::remove_all(folder);
}

} // namespace
} // namespace tombola::game
