// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game.h"
#include "game/prizemoney.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tombola::board {

// One line of the game's summary, as it is printed.
struct SummaryLine
{
    enum class Kind : std::uint8_t {
        Title, // "Riepilogo della partita"
        Fact, // when, the cards, the numbers drawn, the rule, the pot
        Prize, // a prize with the number that made it, or not awarded
        Winner, // a winner of the prize above, with its part
        Note, // how the money was shared
    };
    Kind kind = Kind::Fact;
    QString text;

    friend bool operator==(const SummaryLine &, const SummaryLine &) = default;
};

struct SummaryInput
{
    const game::Game &game;
    std::optional<game::MoneySettings> money;
    // When the game began, as its journal has it ("2026-12-18 21:05:33").
    QString started;
    // The cards in play, as the board names them.
    QString cards;
};

// The summary of a game: when it was played and how it ended, the cards,
// the numbers drawn, the house rules, the pot; then each prize in the
// order played, with the number that made it, its place in the draw, its
// winners (cards or blocks, and rows) and, with the money, the amount
// each one takes; the prizes not awarded and their share; the rule of the
// cents. Its texts are Italian, and all of them are here.
std::vector<SummaryLine> gameSummary(const SummaryInput &input);

// "riepilogo-2026-12-18_21-05.pdf": the file name offered for it.
QString summaryFileName(const QString &started);

} // namespace tombola::board
