// SPDX-License-Identifier: GPL-3.0-or-later
// The game core at the size of the longest print run, 32,766 cards: the
// prize check that every draw makes, undo, building the game, and writing
// and loading the run's register; cards joining a game under way, a page
// at a time, as a run still printing adds them; a page of the register made durable
// before its job is sent, and the journal's durable append, for scale.
#include "game/appendfile.h"
#include "game/fixtures.h"
#include "game/game.h"
#include "game/journal.h"
#include "game/register.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tombola;
using Clock = std::chrono::steady_clock;

// The target duration counts in double, so the conversion is implicit and keeps fractions: 1500 ns
// becomes 1.5.
double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Figures stay in the unit of the samples they came from, microseconds throughout this program;
// the printing divides by 1000 where it says ms.
struct Summary
{
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Takes its samples by value, so sorting leaves the caller's vector in measuring order. With an
// even count the median is the upper of the middle two: 4 samples give index 2. The 99th
// percentile multiplies before it divides, so 200 samples give index 198, while 90 give index 89,
// the same sample as the maximum.
Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // back() and the indexing need at least one sample. A list can stay empty, as the undo times
    // do when fewer than five draws are made, and then prints as zeros.
    if (values.empty())
        return {};
    return {values[values.size() / 2], values[values.size() * 99 / 100], values.back()};
}

// Times each call of body apart and returns the median. Whatever body creates is also destroyed
// inside the timed call, so the figure for building a game includes taking it down again.
template <typename Body>
double medianMicroseconds(int rounds, Body body)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point start = Clock::now();
        body();
        times.push_back(microseconds(Clock::now() - start));
    }
    return summarise(times).median;
}

void benchDraws(const std::vector<game::Card> &cards, int games)
{
    std::printf("building the game of %zu cards: median %.1f ms\n", cards.size(),
                medianMicroseconds(5, [&] { game::Game game(cards); }) / 1000);

    // A fixed seed makes a build shuffle the same games on every run, so figures taken before and
    // after a change compare like with like.
    std::mt19937 random(1);
    std::vector<double> all, winning, quiet, undos;
    std::size_t draws = 0;
    for (int g = 0; g < games; ++g) {
        // A fresh game for each order, built outside the clock; building has its own figure above.
        game::Game game(cards, {.boardBlocks = true, .tombolino = true});
        std::vector<int> order(90);
        for (int i = 0; i < 90; ++i)
            order[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(order.begin(), order.end(), random);
        for (const int n : order) {
            if (game.finished())
                break;
            Clock::time_point start = Clock::now();
            game.draw(n);
            const double t = microseconds(Clock::now() - start);
            // Each time is kept twice: among all draws, and among the winning or quiet ones
            // according to whether the draw left winners pending. The sorting out happens after t
            // is taken and costs the figure nothing.
            all.push_back(t);
            (game.pendingWinners().empty() ? quiet : winning).push_back(t);
            ++draws;
            // Every fifth draw, counted across games, is undone and then drawn again so that the
            // order goes on from the same state. This comes before confirm(), while the draw is
            // still the latest step to undo. The repeated draw is neither timed nor counted.
            if (draws % 5 == 0) {
                start = Clock::now();
                game.undo();
                undos.push_back(microseconds(Clock::now() - start));
                game.draw(n);
            }
            game.confirm();
        }
    }
    const Summary a = summarise(all), w = summarise(winning), q = summarise(quiet), u = summarise(undos);
    std::printf("draw with its prize check, %zu draws over %d whole games: median %.1f us, 99th percentile "
                "%.1f us, max %.1f us (target: at most 1000 us, aim 100 us)\n",
                draws, games, a.median, a.p99, a.max);
    std::printf(
        "  draws that found winners (%zu): median %.1f us, max %.1f us; the others (%zu): median %.1f us\n",
        winning.size(), w.median, w.max, quiet.size(), q.median);
    std::printf("undo of a draw (%zu): median %.1f us\n", undos.size(), u.median);
}

// A run still printing when the game began: the game starts with its first
// 600 cards, and the rest join in batches of a page (6 cards), one after
// each of the first draws, then all at once after the 30th draw. Each
// joining rebuilds the game's index, and the late cards are looked at
// apart while they hold more than the prize in play.
void benchJoining(const std::vector<game::Card> &cards, int games)
{
    std::mt19937 random(2);
    std::vector<double> pages, bulk, draws;
    std::size_t lateWinners = 0;
    for (int g = 0; g < games; ++g) {
        // Serials run from 1, so the starting cards are 1 to 600 and a card winner with a higher
        // id joined late. The cards passed in must number at least 600, or the range below would
        // run past their end.
        const std::size_t first = 600;
        game::Game game({cards.begin(), cards.begin() + std::ptrdiff_t(first)},
                        {.boardBlocks = true, .tombolino = true});
        std::size_t next = first;
        std::vector<int> order(90);
        for (int i = 0; i < 90; ++i)
            order[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(order.begin(), order.end(), random);
        int drawn = 0;
        for (const int n : order) {
            if (game.finished())
                break;
            game.confirm();
            // Pages join at drawn 0 to 29, the first before any number is out: 30 pages of 6 bring
            // the game from 600 cards to 780. At drawn 30 the remaining 31,986 of 32,766 join
            // together. After that next equals cards.size(), so batch is 0.
            const std::size_t batch
                = drawn == 30 ? cards.size() - next : std::min<std::size_t>(6, cards.size() - next);
            if (batch > 0 && drawn <= 30) {
                // The batch is copied before the clock starts, so that only addCards() is timed.
                const std::vector<game::Card> joining(cards.begin() + std::ptrdiff_t(next),
                                                      cards.begin() + std::ptrdiff_t(next + batch));
                next += batch;
                const Clock::time_point start = Clock::now();
                // A batch of six counts as a page and other sizes as bulk. A game that gets past
                // 30 draws adds one bulk sample, so the bulk median is taken over games, not over
                // draws.
                game.addCards(joining);
                (batch == 6 ? pages : bulk).push_back(microseconds(Clock::now() - start));
            }
            const Clock::time_point start = Clock::now();
            game.draw(n);
            draws.push_back(microseconds(Clock::now() - start));
            // Only winners of kind Card are compared with the serials. A card is counted once for
            // each winner entry it has, and the count is made outside the draw's clock.
            for (const game::Winner &w : game.pendingWinners())
                lateWinners += w.kind == game::Winner::Kind::Card && w.id > int(first) ? 1 : 0;
            ++drawn;
        }
    }
    const Summary p = summarise(pages), b = summarise(bulk), d = summarise(draws);
    std::printf(
        "cards joining a game of up to %zu cards: a page of 6 median %.1f us, max %.1f us; the rest at "
        "once after 30 draws median %.1f ms; draws with late cards in play median %.1f us, max %.1f us "
        "(%zu late winners)\n",
        cards.size(), p.median, p.max, b.median / 1000, d.median, d.max, lateWinners);
}

// Writes the register once, then loads that same file over and over: first reading and parsing
// together, then parsing alone.
void benchRegister(const std::vector<game::Card> &cards, const std::filesystem::path &folder, int rounds)
{
    const std::filesystem::path path = folder / "registro.csv";
    // A run that was stopped leaves its folder behind, as main removes it only at the end; an old
    // register must not mix with the one measured here.
    std::filesystem::remove(path);
    double writing = 0;
    {
        // The clock covers opening the file, every line and the single sync at the end. The file
        // object is destroyed when this block closes, before the size is taken and the register
        // read back.
        const Clock::time_point start = Clock::now();
        game::AppendFile file(path);
        file.append(game::registerHeader("2026-12-18 21:05:33"));
        for (const game::Card &card : cards)
            file.append(game::registerLine(card));
        file.sync();
        writing = microseconds(Clock::now() - start);
    }
    std::printf("writing the register line by line, as a print run does: %.1f ms in all, %.2f us a card, "
                "%.2f MB\n",
                writing / 1000, writing / static_cast<double>(cards.size()),
                static_cast<double>(std::filesystem::file_size(path)) / 1e6);
    std::size_t loaded = 0;
    const double load = medianMicroseconds(rounds, [&] {
        const game::RegisterContents read
            = game::readRegister(game::readWholeFile(path, game::kMaxRegisterBytes));
        loaded = read.cards.size();
    });
    // The text is read once, ahead of the timed rounds, so only readRegister() is measured.
    // Calling the lambda on the spot frees that text as soon as the median is known.
    const double parse = [&] {
        const std::string text = game::readWholeFile(path, game::kMaxRegisterBytes);
        return medianMicroseconds(rounds, [&] { game::readRegister(text); });
    }();
    std::printf(
        "loading the register of %zu cards (read and parse): median %.1f ms, of which parsing %.1f ms "
        "(target: at most 100 ms)\n",
        loaded, load / 1000, parse / 1000);
}

// A page of a run on a printer: its line and six cards appended, as
// RegisterFile does before the page is sent, with and without making them
// durable, in interleaved pairs.
void benchDurablePage(const std::vector<game::Card> &cards, const std::filesystem::path &folder, int pages)
{
    const std::filesystem::path path = folder / "registro-pagine.csv";
    std::filesystem::remove(path);
    game::AppendFile file(path, game::AppendFile::Opening::CreateNew);
    // The header is made durable before the first pair, so its cost does not fall on a page.
    file.appendDurably(game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", "bench", std::nullopt}));
    // Pages count from 1: page 1 takes cards 0 to 5, page 2 cards 6 to 11. The remainder starts
    // again at the first card if the pages outnumber the cards; 400 pages use only 2,400.
    const auto pageText = [&cards](int page) {
        std::string text = game::pageLine(page, game::PageState::Sending);
        for (int k = 0; k < 6; ++k)
            text += game::registerLine(cards[std::size_t(6 * (page - 1) + k) % cards.size()]);
        return text;
    };
    std::vector<double> plain, durable;
    // Each pair uses two consecutive pages, so 200 pairs write pages 1 to 400. Alternating the two
    // kinds spreads any slow spell of the disk over both. The texts are built before either clock
    // starts.
    for (int page = 1; page <= 2 * pages; page += 2) {
        const std::string a = pageText(page), b = pageText(page + 1);
        Clock::time_point start = Clock::now();
        file.append(a);
        plain.push_back(microseconds(Clock::now() - start));
        start = Clock::now();
        file.append(b);
        file.sync();
        durable.push_back(microseconds(Clock::now() - start));
    }
    // The price of durability printed below is the difference of the two medians, not the median
    // of the differences within pairs.
    const Summary p = summarise(plain), d = summarise(durable);
    std::printf("a register page before its job (%d pairs) in %s: appended median %.1f us; appended and "
                "made durable (fdatasync) median %.1f us, p99 %.1f us, max %.1f us: %.1f us a page for "
                "durability\n",
                pages, folder.string().c_str(), p.median, d.median, d.p99, d.max, d.median - p.median);
}

// No game is played: the 90 draws are only journal lines, each made durable by itself, and
// composing the line is inside the timing.
void benchJournal(const std::filesystem::path &folder)
{
    game::AppendFile journal(folder / "diario.txt");
    journal.appendDurably(game::journalHeader({}));
    std::vector<double> times;
    for (int n = 1; n <= 90; ++n) {
        const Clock::time_point start = Clock::now();
        journal.appendDurably(game::journalLine({game::JournalEvent::Kind::Draw, n}));
        times.push_back(microseconds(Clock::now() - start));
    }
    const Summary s = summarise(times);
    std::printf("durable append of a journal line (fdatasync) in %s: median %.1f us, max %.1f us\n",
                folder.string().c_str(), s.median, s.max);
}

} // namespace

int main(int argc, char **argv)
{
    int games = 20;
    int rounds = 11;
    // Options come in pairs of name and value. atoi gives 0 for text that is not a number, which
    // the check after the loop turns into the usage message.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--games")
            games = std::atoi(argv[i + 1]);
        else if (option == "--rounds")
            rounds = std::atoi(argv[i + 1]);
    }
    if (games < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_game [--games N] [--rounds N]\n");
        return 2;
    }
    // The longest run: 5461 sheets, serials 1..32766.
    const std::vector<game::Card> cards = test::printedCards(5461, 42);
    benchDraws(cards, games);
    // A quarter of the games, but at least one: 20 give 5, and 3 give 1 instead of 0.
    benchJoining(cards, std::max(1, games / 4));

    // The durable figures depend on the disk behind the temporary folder, which is why their lines
    // print its path. Where that folder is kept in memory, syncing has no disk to wait for.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tombola-bench-game";
    std::filesystem::create_directories(folder);
    benchRegister(cards, folder, rounds);
    benchDurablePage(cards, folder, 200);
    benchJournal(folder);
    std::filesystem::remove_all(folder);
    return 0;
}
