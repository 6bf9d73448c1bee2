// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a scripted game into a journal the way the board does, each event
// made durable before it counts, and tells on standard output how many
// events are confirmed; the crash test kills it at a random moment.
#include "game/appendfile.h"
#include "game/fixtures.h"
#include "game/journal.h"
#include "support/crash_report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    using namespace tombola;
    using testing::report;
    if (argc != 3) {
        std::fprintf(stderr, "usage: journal_crash_driver JOURNAL SEED\n");
        return 2;
    }
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const test::CrashGame script = test::crashGame(seed);
    game::AppendFile journal(argv[1]);
    journal.appendDurably(game::journalHeader(script.start));
    report("0\n");
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        journal.appendDurably(game::journalLine(script.events[i]));
        report(std::to_string(i + 1) + "\n");
        // A host takes a moment between clicks; the test's kill lands anywhere.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    report("fine\n");
    return 0;
}
