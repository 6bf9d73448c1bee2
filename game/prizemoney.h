// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tombola::game {

// The prize money (montepremi): the pot (il piatto) is the price of a card
// times the cards sold, and the board's blocks sold at the same price, all
// in euro cents; each prize takes its share of it in whole percent.
//
// How the cents are shared, so that the amounts always add up to the pot:
// - Each prize but the tombola gets its share of the pot rounded down to
//   the cent; the tombola gets what is left, so the cents lost in rounding
//   go to it. With the tombolino, its share comes out of the tombola's.
// - A prize won by several on one draw is split equally: each winner gets
//   the amount divided by the winners, rounded down, and the cents left
//   over (fewer than the winners) go one each to the first winners in the
//   order the board names them (cards by serial, then the blocks). No
//   winner gets more than a cent above another, and no prize's amount
//   depends on how another was split.
// - A prize nobody won (the game ended before it, or the house rule passed
//   it over) is not awarded: its amount stays in the pot, told as such, for
//   the host to settle.

inline constexpr std::int64_t kMaxCardPriceCents = 100'000; // 1000 euro
inline constexpr int kMaxCardsSold = 100'000;

struct MoneySettings
{
    std::int64_t priceCents = 0;
    int cardsSold = 0;
    // The board's blocks sold like cards, 0 to 6.
    int blocksSold = 0;
    // Each prize's share of the pot in percent, ambo to tombola; they add up
    // to 100.
    std::array<int, 5> shares{5, 10, 20, 25, 40};
    // With the tombolino, its share, taken out of the tombola's; when not
    // set, a quarter of the tombola's share, rounded down.
    std::optional<int> tombolinoShare;

    friend bool operator==(const MoneySettings &, const MoneySettings &) = default;
};

// Why the settings cannot be used, in Italian; empty when they can.
std::string moneyProblem(const MoneySettings &settings);

// The pot in cents. Throws std::invalid_argument with moneyProblem's reason.
std::int64_t potCents(const MoneySettings &settings);

// Each prize's share in percent in the order they are played, the
// tombolino's taken out of the tombola's when it is played: 5 or 6 entries
// adding up to 100. Throws std::invalid_argument like potCents.
std::vector<int> prizeShares(const MoneySettings &settings, bool tombolino);

// Each prize's amount in cents, in the order they are played (5 or 6
// entries), adding up to the pot. Throws like potCents.
std::vector<std::int64_t> prizeAmounts(const MoneySettings &settings, bool tombolino);

// An amount split among winners as above, in the winners' order; empty for
// no winners. Throws std::invalid_argument for a negative amount or count.
std::vector<std::int64_t> splitAmong(std::int64_t amountCents, int winners);

struct PrizePayout
{
    Prize prize = Prize::Ambo;
    std::int64_t amountCents = 0;
    // False when nobody won it (yet).
    bool awarded = false;
    // Each winner's part, in the order of the prize's winners.
    std::vector<std::int64_t> perWinnerCents;
};

struct Payout
{
    std::int64_t potCents = 0;
    std::vector<PrizePayout> prizes;
    // The amounts of the prizes not awarded.
    std::int64_t unawardedCents = 0;
};

// What the prizes awarded so far pay, for a game played with these options.
// Throws like potCents.
Payout payout(const MoneySettings &settings, const GameOptions &options,
              const std::vector<AwardedPrize> &awarded);

// "1.234,56 €".
std::string euroText(std::int64_t cents);

} // namespace tombola::game
