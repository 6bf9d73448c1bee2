// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/prizemoney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tombola::game {
namespace {

// Checks how the takings of a game are shared out as prizes, in whole cents: the pot from the
// settings, its division among the prizes, the division of a prize among its winners, and the
// amounts and messages shown as text. Small builders make settings and awarded prizes, which
// tables of worked cases and a run of random rounds pass to the money functions. The rule behind
// the tests is that no cent is lost or invented: what winners get plus what stays unawarded is the
// pot. Settings that break a limit must be refused with one exact message, both when asked and
// when a payout is tried.
MoneySettings settings(std::int64_t price, int cards, int blocks = 0,
                       std::optional<int> tombolino = std::nullopt)
{
    MoneySettings s;
    s.priceCents = price;
    s.cardsSold = cards;
    s.blocksSold = blocks;
    s.tombolinoShare = tombolino;
    return s;
}

// The amounts come in the order of the prizes, five without the tombolino and six with it. Each is
// its percentage of the pot rounded down, and the tombola takes what is left. With 7 cards at 150
// the pot is 1050: 5% is 52.5, so 52, and 25% is 262.5, so 262; the tombola gets 1050 - 52 - 105 -
// 210 - 262 = 421, not 420.
TEST(PrizeMoneyTest, EachPrizesAmount)
{
    // With no tombolino share set, a quarter of the tombola's 40 is used: 10% goes to the
    // tombolino and 30% stays. A share set to 15 leaves 25%, so a pot of 2000 gives 300 and 500.
    // The share comes out of the tombola's, so the other prizes keep their amounts.
    struct Case
    {
        const char *what;
        MoneySettings settings;
        bool tombolino;
        std::int64_t pot;
        // Compared whole, so a missing or extra prize fails as a wrong amount does. The largest
        // pot is beyond 32 bits, hence the 64-bit cents.
        std::vector<std::int64_t> amounts;
    };
    const Case cases[] = {
        {"a pot that divides exactly", settings(100, 20), false, 2000, {100, 200, 400, 500, 800}},
        {"the cents of rounding go to the tombola", settings(150, 7), false, 1050, {52, 105, 210, 262, 421}},
        {"the board's blocks sold like cards", settings(50, 10, 6), false, 800, {40, 80, 160, 200, 320}},
        {"the tombolino takes a quarter of the tombola's share",
         settings(100, 20),
         true,
         2000,
         {100, 200, 400, 500, 600, 200}},
        {"the tombolino's share set", settings(100, 20, 0, 15), true, 2000, {100, 200, 400, 500, 500, 300}},
        {"the tombolino and rounding", settings(150, 7), true, 1050, {52, 105, 210, 262, 316, 105}},
        {"the tombolino's share ignored without it",
         settings(100, 20, 0, 15),
         false,
         2000,
         {100, 200, 400, 500, 800}},
        {"no card sold", settings(100, 0), false, 0, {0, 0, 0, 0, 0}},
        {"the largest pot",
         settings(kMaxCardPriceCents, kMaxCardsSold, 6),
         false,
         10'000'600'000,
         {500'030'000, 1'000'060'000, 2'000'120'000, 2'500'150'000, 4'000'240'000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(moneyProblem(c.settings), "");
        EXPECT_EQ(potCents(c.settings), c.pot);
        EXPECT_EQ(prizeAmounts(c.settings, c.tombolino), c.amounts);
        // The percentages must still add to 100 once the tombolino has taken its part of the
        // tombola's.
        const std::vector<int> shares = prizeShares(c.settings, c.tombolino);
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 100);
    }
}

// Winners get the amount divided by their number, and the first ones get one cent more until the
// remainder is gone: 100 among 7 is 14 each with 2 over, so two get 15. When there are fewer cents
// than winners, as with 5 among 7, the last get nothing.
TEST(PrizeMoneyTest, ExAequoSplits)
{
    struct Case
    {
        std::int64_t amount;
        int winners;
        std::vector<std::int64_t> parts;
    };
    const Case cases[] = {
        {100, 1, {100}},
        {100, 2, {50, 50}},
        {101, 2, {51, 50}},
        {100, 3, {34, 33, 33}},
        {90, 3, {30, 30, 30}},
        {100, 7, {15, 15, 14, 14, 14, 14, 14}},
        {5, 7, {1, 1, 1, 1, 1, 0, 0}},
        {0, 3, {0, 0, 0}},
        {100, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitAmong(c.amount, c.winners), c.parts) << c.amount << " among " << c.winners;
    // No winners is a valid case that gives an empty list, but a negative amount or count throws.
    EXPECT_THROW(splitAmong(-1, 2), std::invalid_argument);
    EXPECT_THROW(splitAmong(10, -2), std::invalid_argument);
}

// Winners get the card serials 1, 2, 3 and so on, with row 0, and the draw is always 1: the
// expected payouts depend only on the prize and on how many share it.
AwardedPrize won(Prize prize, int winners)
{
    AwardedPrize a{prize, 1, {}};
    for (int i = 0; i < winners; ++i)
        a.winners.push_back({Winner::Kind::Card, i + 1, 0});
    return a;
}

TEST(PrizeMoneyTest, APrizeNeverWonStaysInThePot)
{
    // 7 cards at 1,50 €: the cinquina passed over, the tombolino never
    // reached; ambo, terno and quaterna split among 2, 3 and 7.
    const std::vector<AwardedPrize> awarded
        = {won(Prize::Ambo, 2), won(Prize::Terno, 3), won(Prize::Quaterna, 7), won(Prize::Tombola, 1)};
    const Payout p = payout(settings(150, 7), {.boardBlocks = false, .tombolino = true}, awarded);
    EXPECT_EQ(p.potCents, 1050);
    // Prizes not awarded keep their place in the list, so the positions used below are those of
    // the prize order. The assertion stops the test here if the list is shorter, before it is read
    // out of range.
    ASSERT_EQ(p.prizes.size(), 6u);
    EXPECT_EQ(p.prizes[0].perWinnerCents, (std::vector<std::int64_t>{26, 26}));
    EXPECT_EQ(p.prizes[1].perWinnerCents, (std::vector<std::int64_t>{35, 35, 35}));
    EXPECT_EQ(p.prizes[2].perWinnerCents, (std::vector<std::int64_t>{30, 30, 30, 30, 30, 30, 30}));
    EXPECT_FALSE(p.prizes[3].awarded);
    EXPECT_TRUE(p.prizes[3].perWinnerCents.empty());
    EXPECT_EQ(p.prizes[4].perWinnerCents, (std::vector<std::int64_t>{316}));
    EXPECT_FALSE(p.prizes[5].awarded);
    // The cinquina's 262 and the tombolino's 105, both already rounded down; the cents of rounding
    // are in the tombola's 316 and so are paid.
    EXPECT_EQ(p.unawardedCents, 262 + 105);

    // Before any prize the whole pot is unawarded.
    EXPECT_EQ(payout(settings(150, 7), {}, {}).unawardedCents, 1050);
}

TEST(PrizeMoneyTest, TheSharesAlwaysAddUpToThePot)
{
    // The fixed seed repeats the same sequence of numbers at each run, though the distributions
    // may turn them into other values with another standard library. The trace names the round
    // that failed.
    std::mt19937_64 random(2026);
    for (int round = 0; round < 5000; ++round) {
        MoneySettings s = settings(std::uniform_int_distribution<std::int64_t>(1, kMaxCardPriceCents)(random),
                                   std::uniform_int_distribution<int>(0, kMaxCardsSold)(random),
                                   std::uniform_int_distribution<int>(0, 6)(random));
        // Five random shares adding to 100: the gaps between four cuts.
        std::array<int, 6> cuts{0, 0, 0, 0, 0, 100};
        // Only the four inner cuts are drawn; the ends stay 0 and 100 after sorting, so no gap is
        // negative and they add to 100. Cuts of 5, 15, 35 and 60 give 5, 10, 20, 25 and 40.
        for (int i = 1; i < 5; ++i)
            cuts[i] = std::uniform_int_distribution<int>(0, 100)(random);
        std::sort(cuts.begin(), cuts.end());
        for (int i = 0; i < 5; ++i)
            s.shares[i] = cuts[i + 1] - cuts[i];
        // Kept within the tombola's share, since more would be refused. It is drawn apart from the
        // option below, so some rounds set a share for a tombolino that is not played.
        if (random() % 2 == 0)
            s.tombolinoShare = std::uniform_int_distribution<int>(0, s.shares[4])(random);
        const GameOptions options{.boardBlocks = true, .tombolino = random() % 2 == 0};
        std::vector<AwardedPrize> awarded;
        // A prize that draws zero winners is left out of the list, as one never won, and its
        // amount must then turn up in the unawarded cents.
        for (int prize = 0; prize < (options.tombolino ? 6 : 5); ++prize)
            if (const int winners = std::uniform_int_distribution<int>(0, 30)(random); winners > 0)
                awarded.push_back(won(static_cast<Prize>(prize), winners));

        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(moneyProblem(s), "");
        const std::vector<std::int64_t> amounts = prizeAmounts(s, options.tombolino);
        ASSERT_EQ(std::accumulate(amounts.begin(), amounts.end(), std::int64_t{0}), potCents(s));
        const Payout p = payout(s, options, awarded);
        // Starts from what nobody won and adds each winner's part, so the total must come back to
        // the pot.
        std::int64_t paid = p.unawardedCents;
        for (const PrizePayout &prize : p.prizes) {
            ASSERT_GE(prize.amountCents, 0);
            paid
                += std::accumulate(prize.perWinnerCents.begin(), prize.perWinnerCents.end(), std::int64_t{0});
            // The smallest and largest can be read only when there are winners. Parts of one prize
            // may differ by one cent at most.
            if (!prize.perWinnerCents.empty()) {
                const auto [low, high]
                    = std::minmax_element(prize.perWinnerCents.begin(), prize.perWinnerCents.end());
                ASSERT_LE(*high - *low, 1);
            }
        }
        ASSERT_EQ(paid, p.potCents);
    }
}

TEST(PrizeMoneyTest, RefusesAbsurdSettings)
{
    // Changes one thing in settings that are otherwise valid, so that the message expected can
    // come only from that change.
    auto with = [](auto change) {
        MoneySettings s = settings(100, 20);
        change(s);
        return s;
    };
    struct Case
    {
        const char *what;
        MoneySettings settings;
        std::string problem;
    };
    // The messages are compared word for word, so a change to their text must be made here too.
    const std::string price = "il prezzo della cartella dev'essere tra 0,01 € e 1.000,00 €";
    const Case cases[] = {
        {"a negative price", settings(-100, 20), price},
        {"a price of nothing", settings(0, 20), price},
        {"a price too large", settings(kMaxCardPriceCents + 1, 20), price},
        {"a price far too large", settings(INT64_MAX, kMaxCardsSold), price},
        {"negative cards", settings(100, -1), "le cartelle vendute devono essere tra 0 e 100.000"},
        {"too many cards", settings(100, kMaxCardsSold + 1),
         "le cartelle vendute devono essere tra 0 e 100.000"},
        {"seven blocks", settings(100, 20, 7), "i blocchi del tabellone venduti devono essere tra 0 e 6"},
        {"negative blocks", settings(100, 20, -1), "i blocchi del tabellone venduti devono essere tra 0 e 6"},
        {"shares adding to 95", with([](MoneySettings &s) { s.shares[0] = 0; }),
         "le quote dei premi devono fare in tutto 100%, ora fanno 95%"},
        {"shares adding to 105", with([](MoneySettings &s) { s.shares[4] = 45; }),
         "le quote dei premi devono fare in tutto 100%, ora fanno 105%"},
        {"a negative share", with([](MoneySettings &s) {
             // These add to 100 on purpose: only the check of the single share can refuse them,
             // not the one on the sum.
             s.shares = {-5, 15, 20, 30, 40};
         }),
         "la quota dell'ambo dev'essere tra 0% e 100%, non -5%"},
        {"a share above 100", with([](MoneySettings &s) {
             // Also adds to 100. Two shares are out of range, and the message names the first in
             // prize order, the quaterna at 150, not the cinquina at -50.
             s.shares = {0, 0, 150, -50, 0};
         }),
         "la quota della quaterna dev'essere tra 0% e 100%, non 150%"},
        {"a tombolino above the tombola", settings(100, 20, 0, 41),
         "la quota del tombolino viene da quella della tombola: dev'essere tra 0% e 40%, non 41%"},
        {"a negative tombolino", settings(100, 20, 0, -1),
         "la quota del tombolino viene da quella della tombola: dev'essere tra 0% e 40%, non -1%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(moneyProblem(c.settings), c.problem);
        // The payout must refuse the same settings by throwing, with the very message given above,
        // instead of working out amounts from them.
        try {
            payout(c.settings, {}, {});
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(e.what(), c.problem);
        }
    }
}

// Dots part the thousands, a comma the two digits of cents, and the minus comes before the whole.
// The lowest 64-bit value has no positive counterpart in its type, so its text cannot be had by
// simply changing the sign.
TEST(PrizeMoneyTest, EuroText)
{
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0,00 €"},
        {5, "0,05 €"},
        {150, "1,50 €"},
        {123456, "1.234,56 €"},
        {100'000'000, "1.000.000,00 €"},
        {-150, "-1,50 €"},
        {INT64_MIN, "-92.233.720.368.547.758,08 €"},
    };
    for (const auto &[cents, text] : cases)
        EXPECT_EQ(euroText(cents), text) << cents;
}

} // namespace
} // namespace tombola::game
