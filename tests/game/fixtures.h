#pragma once

#include "game/card.h"
#include "game/game.h"
#include "game/journal.h"
#include "game/register.h"
#include "generation/generator.h"
#include "generation/textcells.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tombola::test {

// Cards as the sheet window prints them: whole sheets from the real
// generator, which reads its clock through a counter here so that a seed
// gives the same cards every time.
inline std::vector<game::Card> printedCards(int sheets, std::uint64_t seed, int firstSerial = 1)
{
    TextCells cells;
    std::uint64_t tick = seed;
    ClockRandomSource random([&tick] { return tick += 7919; });
    Generator generator(cells, random);
    generator.seriale = firstSerial;
    auto value = [](std::string_view text) {
        int n = 0;
        if (!text.empty() && std::from_chars(text.data(), text.data() + text.size(), n).ec != std::errc())
            throw std::runtime_error("cell is no number");
        return n;
    };
    constexpr CellRow kRows[game::kCardRows] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};
    std::vector<game::Card> cards;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        generator.genera();
        for (int k = 0; k < kCards; ++k) {
            game::Card card;
            card.serial = value(cells.serial(k));
            for (int r = 0; r < game::kCardRows; ++r)
                for (int c = 0; c < game::kCardColumns; ++c)
                    card.cells[r][c] = static_cast<std::uint8_t>(value(cells.number(kRows[r], 9 * k + c)));
            cards.push_back(card);
        }
    }
    return cards;
}

// A card from its three rows of five numbers, each put in its column's band.
inline game::Card cardOf(int serial, const std::vector<std::vector<int>> &rows)
{
    game::Card card;
    card.serial = serial;
    for (std::size_t r = 0; r < rows.size() && r < game::kCardRows; ++r)
        for (const int n : rows[r])
            card.cells[r][n == 90 ? 8 : n / 10] = static_cast<std::uint8_t>(n);
    return card;
}

// The events of a whole game as a host plays it: numbers in a random order,
// each prize confirmed, and now and then a draw undone and drawn again.
inline std::vector<game::JournalEvent> scriptedEvents(const std::vector<game::Card> &cards,
                                                      game::GameOptions options, std::uint32_t seed)
{
    using Event = game::JournalEvent;
    std::mt19937 random(seed);
    std::vector<int> order(game::kNumbers);
    for (int i = 0; i < game::kNumbers; ++i)
        order[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), random);
    game::Game game(cards, options);
    std::vector<Event> events;
    for (std::size_t i = 0; i < order.size() && !game.finished(); ++i) {
        if (game.draw(order[i]))
            throw std::logic_error("scripted draw refused");
        events.push_back({Event::Kind::Draw, order[i]});
        // An undo before or after the confirmation, then the same number again.
        const auto chance = random() % 8;
        if (chance != 0 && game.confirm())
            events.push_back({Event::Kind::Confirm, 0});
        if (chance < 2) {
            game.undo();
            events.push_back({Event::Kind::Undo, 0});
            --i;
        }
    }
    return events;
}

// The game after the first count of events, played straight onto the game.
inline game::Game playedDirectly(const std::vector<game::Card> &cards, game::GameOptions options,
                                 const std::vector<game::JournalEvent> &events, std::size_t count)
{
    game::Game game(cards, options);
    for (std::size_t i = 0; i < count; ++i) {
        const game::JournalEvent &e = events[i];
        if (e.kind == game::JournalEvent::Kind::Draw)
            game.draw(e.number);
        else if (e.kind == game::JournalEvent::Kind::Undo)
            game.undo();
        else
            game.confirm();
    }
    return game;
}

// The game the crash test's driver plays, from its seed.
struct CrashGame
{
    std::vector<game::Card> cards;
    game::JournalStart start;
    std::vector<game::JournalEvent> events;
};

inline CrashGame crashGame(std::uint32_t seed)
{
    CrashGame g;
    g.cards = printedCards(20, seed);
    const game::GameOptions options{.boardBlocks = true, .tombolino = true};
    g.start = {options,
               {"registro.csv"},
               static_cast<int>(g.cards.size()),
               game::cardsFingerprint(g.cards),
               "2026-12-18 21:05:33",
               {}};
    g.events = scriptedEvents(g.cards, options, seed);
    return g;
}

} // namespace tombola::test

namespace tombola::game {

// Readable failures in GoogleTest's messages.
inline void PrintTo(const ReadProblem &problem, std::ostream *out)
{
    *out << "{line " << problem.line << ": " << problem.message << "}";
}

inline void PrintTo(const Winner &winner, std::ostream *out)
{
    *out << (winner.kind == Winner::Kind::Card ? "card " : "block ") << winner.id << " row " << winner.row;
}

} // namespace tombola::game
