// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/card.h"
#include "game/fixtures.h"
#include "game/game.h"
#include "game/smorfia.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace tombola::game {
namespace {

using test::cardOf;

// Zero cells are blanks. The first column reads 1, 9, 5 from top to bottom and the card still
// counts as valid, so order within a column is not required.
const Card kValid = cardOf(7, {{1, 12, 23, 45, 67}, {9, 30, 51, 72, 88}, {5, 19, 39, 60, 90}});

TEST(CardTest, BandsCoverOneToNinetyColumnByColumn)
{
    // Each band must start right after the one before, so the walk proves there is no gap or
    // overlap. The bands are uneven: the first holds nine numbers, 1 to 9, and the last eleven, 80
    // to 90.
    int expected = 1;
    for (int c = 0; c < kCardColumns; ++c) {
        EXPECT_EQ(bandLow(c), expected) << c;
        expected = bandHigh(c) + 1;
    }
    EXPECT_EQ(expected, 91);
    EXPECT_EQ(bandHigh(0), 9);
    EXPECT_EQ(bandLow(8), 80);
    EXPECT_THROW(bandLow(9), std::out_of_range);
    EXPECT_THROW(bandHigh(-1), std::out_of_range);
}

TEST(CardTest, ProblemsOfDamagedCards)
{
    struct Case
    {
        const char *what;
        void (*damage)(Card &);
        std::string problem;
    };
    // Some damages break two rules, and the text expected fixes which one is told. A 9 in the
    // second column also repeats the 9 of row 2, yet the band is reported. The second 12 gives row
    // 2 six numbers, yet the repeat is reported, not the count. The 41 suits its column and is new
    // to the card, so there only the count is wrong.
    const Case cases[] = {
        {"valid", [](Card &) {}, ""},
        {"serial 0", [](Card &c) { c.serial = 0; }, "il numero di serie 0 non è tra 1 e 32767"},
        {"serial 32768", [](Card &c) { c.serial = 32768; }, "il numero di serie 32768 non è tra 1 e 32767"},
        {"largest serial", [](Card &c) { c.serial = 32767; }, ""},
        {"row with four", [](Card &c) { c.cells[1][0] = 0; }, "la riga 2 ha 4 numeri invece di 5"},
        {"row with six", [](Card &c) { c.cells[2][4] = 41; }, "la riga 3 ha 6 numeri invece di 5"},
        {"empty row", [](Card &c) { c.cells[0] = {}; }, "la riga 1 ha 0 numeri invece di 5"},
        {"number below its band", [](Card &c) { c.cells[0][1] = 9; },
         "il numero 9 non può stare nella colonna 2"},
        {"number above its band", [](Card &c) { c.cells[0][0] = 10; },
         "il numero 10 non può stare nella colonna 1"},
        {"number 91", [](Card &c) { c.cells[1][8] = 91; }, "il numero 91 non può stare nella colonna 9"},
        {"number 255", [](Card &c) { c.cells[1][8] = 255; }, "il numero 255 non può stare nella colonna 9"},
        {"number twice", [](Card &c) { c.cells[1][1] = 12; }, "il numero 12 compare due volte"},
    };
    for (const Case &c : cases) {
        // Damage goes to a fresh copy, so no case inherits the fault of the one before.
        Card card = kValid;
        c.damage(card);
        EXPECT_EQ(cardProblem(card), c.problem) << c.what;
    }
}

TEST(CardTest, PrintedCardsAreValid)
{
    for (const Card &card : test::printedCards(50, 3))
        EXPECT_EQ(cardProblem(card), "") << card.serial;
}

TEST(BlockTest, SixBlocksOfFifteenTileTheBoard)
{
    // Blocks count from 1, but the rows of the array from 0. Blocks 1 and 2 share the first three
    // tens, split after the fifth number: 28 is in block 2, array row 2, which blockRowOf calls 3.
    EXPECT_EQ(blockNumbers(1)[0], (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(blockNumbers(2)[2], (std::array<int, 5>{26, 27, 28, 29, 30}));
    EXPECT_EQ(blockNumbers(3)[1], (std::array<int, 5>{41, 42, 43, 44, 45}));
    EXPECT_EQ(blockNumbers(6)[2], (std::array<int, 5>{86, 87, 88, 89, 90}));
    std::set<int> seen;
    for (int b = 1; b <= kBlocks; ++b) {
        const auto numbers = blockNumbers(b);
        for (int r = 0; r < kCardRows; ++r)
            for (const int n : numbers[r]) {
                // insert reports false for a number already seen, so an overlap is told by its
                // number; the size check afterwards catches a shortfall.
                EXPECT_TRUE(seen.insert(n).second) << n;
                EXPECT_EQ(blockOf(n), b) << n;
                EXPECT_EQ(blockRowOf(n), r + 1) << n;
            }
    }
    EXPECT_EQ(seen.size(), 90u);
    EXPECT_THROW(blockNumbers(0), std::out_of_range);
    EXPECT_THROW(blockNumbers(7), std::out_of_range);
    EXPECT_THROW(blockOf(91), std::out_of_range);
    EXPECT_THROW(blockRowOf(0), std::out_of_range);
}

TEST(PrizeTest, NamesCountsAndRowPrizes)
{
    const std::pair<Prize, std::string_view> names[] = {
        {Prize::Ambo, "ambo"},         {Prize::Terno, "terno"},     {Prize::Quaterna, "quaterna"},
        {Prize::Cinquina, "cinquina"}, {Prize::Tombola, "tombola"}, {Prize::Tombolino, "tombolino"},
    };
    for (const auto &[prize, name] : names)
        EXPECT_EQ(prizeName(prize), name);
    EXPECT_EQ(prizeCount(Prize::Ambo), 2);
    EXPECT_EQ(prizeCount(Prize::Cinquina), 5);
    EXPECT_EQ(prizeCount(Prize::Tombola), 15);
    EXPECT_EQ(prizeCount(Prize::Tombolino), 15);
    EXPECT_TRUE(isRowPrize(Prize::Cinquina));
    EXPECT_FALSE(isRowPrize(Prize::Tombola));
    // Counts outside 2 to 5 give no prize instead of throwing.
    EXPECT_EQ(rowPrizeFor(1), std::nullopt);
    EXPECT_EQ(rowPrizeFor(2), Prize::Ambo);
    EXPECT_EQ(rowPrizeFor(4), Prize::Quaterna);
    EXPECT_EQ(rowPrizeFor(5), Prize::Cinquina);
    EXPECT_EQ(rowPrizeFor(6), std::nullopt);
}

// Whether text is well-formed UTF-8 with no control character.
bool isPlainUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        // char may be signed, and a negative value would spoil the shifts and comparisons below.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: 110 means two bytes, 1110 three. Zero
        // marks what is refused: a stray continuation byte, or a four-byte lead. For è, stored as
        // C3 A8, C3 >> 5 is 6, so two bytes, and A8 >> 6 is 2, a proper continuation.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
        // The length is held against the end of the text first, so the loop below cannot read past
        // it.
        if (length == 0 || i + length > text.size() || lead < 0x20)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += length;
    }
    return true;
}

TEST(SmorfiaTest, EveryNumberHasItsOwnMeaning)
{
    EXPECT_EQ(smorfia(1), "L'Italia");
    EXPECT_EQ(smorfia(33), "Gli anni di Cristo");
    EXPECT_EQ(smorfia(42), "Il caffè");
    EXPECT_EQ(smorfia(47), "Il morto");
    EXPECT_EQ(smorfia(90), "La paura");
    // The set compares the text, not the address, so two numbers sharing a meaning would leave it
    // short of 90. It holds views only, so the text behind them must outlive each call.
    std::set<std::string_view> meanings;
    for (int n = 1; n <= 90; ++n) {
        EXPECT_FALSE(smorfia(n).empty()) << n;
        // The limit counts bytes, not letters: "Il caffè" has 8 letters and spaces but 9 bytes.
        EXPECT_LE(smorfia(n).size(), 40u) << n;
        EXPECT_TRUE(isPlainUtf8(smorfia(n))) << n;
        meanings.insert(smorfia(n));
    }
    EXPECT_EQ(meanings.size(), 90u);
    // Numbers off the board give an empty text, where blockOf throws.
    EXPECT_EQ(smorfia(0), "");
    EXPECT_EQ(smorfia(91), "");
    EXPECT_EQ(smorfia(-1), "");
}

} // namespace
} // namespace tombola::game
