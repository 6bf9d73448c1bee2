// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game.h"
#include "game/prizemoney.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace tombola::board {

// The options the host sets in the board's "Opzioni" window, kept for the
// next game: the house rule and the prize money.
struct BoardOptions
{
    bool rowWinsOnce = false;
    bool money = false;
    std::int64_t priceCents = 100;
    // Empty: as many as the cards in play.
    std::optional<int> cardsSold;
    // The board's blocks the holder sold, from block 1: with money on, only
    // they play.
    int blocksSold = 0;
    std::array<int, 5> shares = game::MoneySettings{}.shares;
    // Empty: a quarter of the tombola's share.
    std::optional<int> tombolinoShare;

    friend bool operator==(const BoardOptions &, const BoardOptions &) = default;
};

// Whether any of the board's blocks plays in a game with these options.
bool boardBlocksPlay(const game::GameOptions &options);
// The prize money of a game with this many cards in play; empty without
// money. The cards sold are never more than those in play.
std::optional<game::MoneySettings> moneyFor(const BoardOptions &options, int cardsInPlay);
// The game's options with the house rule, and with money on only the
// blocks sold in play.
game::GameOptions withBoardOptions(game::GameOptions options, const BoardOptions &board);
// The options as a game that is resumed began with them.
BoardOptions boardOptionsOf(const game::GameOptions &options, const std::optional<game::MoneySettings> &money,
                            int cardsInPlay);

// The texts of the "Opzioni" window, as typed.
struct OptionsInput
{
    bool rowWinsOnce = false;
    bool money = false;
    QString price;
    QString cardsSold; // empty: the cards in play
    QString blocksSold;
    std::array<QString, 5> shares;
    QString tombolinoShare; // empty: a quarter of the tombola's
};

OptionsInput inputOf(const BoardOptions &options);
// The options typed, or why they cannot be taken, in Italian. Without money
// the money's fields are not read (and kept as they were in keep).
std::variant<BoardOptions, QString> readOptions(const OptionsInput &input, int cardsInPlay,
                                                const BoardOptions &keep = {});

// An amount in euro as typed: "1,50", "1.50", "2", "0,5", "1,50 €"; in
// cents, empty when it is none.
std::optional<std::int64_t> typedEuro(QString text);
// "1,50": how the window shows an amount to change.
QString euroInput(std::int64_t cents);

// The file the board keeps its options in, beside the games' journals.
QString boardOptionsFile(const QString &journalsFolder);
// The options kept in the file, or the defaults where it has none.
BoardOptions loadBoardOptions(const QString &file);
// False when the file could not be written.
bool saveBoardOptions(const QString &file, const BoardOptions &options);

} // namespace tombola::board
