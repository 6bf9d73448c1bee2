// SPDX-License-Identifier: GPL-3.0-or-later
// The board's options as typed and as kept: amounts in euro, the money and
// the blocks of a game, the file they are kept in.
#include "board/options.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tombola::board {
namespace {

TEST(Options, AmountsAsTyped)
{
    const struct
    {
        const char *typed;
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"1,50", 150},
        {"1.50", 150},
        {"2", 200},
        {"0,5", 50},
        {" 1,50 € ", 150},
        {"1000", 100000},
        {"0,05", 5},
        {"", {}},
        {"1,505", {}},
        {"-1", {}},
        {"1,5x", {}},
        {"uno", {}},
        {"1234567", 123456700},
        {"12345678", {}},
        {"1,", {}},
        {",50", {}},
        {"1..5", {}},
        {"1 ,50", {}},
        {"1,5,0", {}},
        {"+1", {}},
        {"١", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedEuro(QString::fromUtf8(c.typed)), c.cents);
        if (c.cents) {
            EXPECT_EQ(typedEuro(euroInput(*c.cents)), c.cents);
        }
    }
}

// Whole numbers as typed in the window: the blocks sold, at most six, and a
// share with its "%" or without.
TEST(Options, CountsAsTyped)
{
    const struct
    {
        const char *typed;
        std::optional<int> blocks;
    } cases[] = {
        {"6", 6},   {" 3 ", 3},  {"0", 0},    {"3%", 3},   {"3 %", 3}, {"7", {}},          {"", {}},
        {"-1", {}}, {"1.0", {}}, {"1 2", {}}, {"tre", {}}, {"٣", {}},  {"0000000003", {}}, {"%", {}},
    };
    OptionsInput input = inputOf({});
    input.money = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        input.blocksSold = QString::fromUtf8(c.typed);
        const auto read = readOptions(input, 40);
        if (c.blocks)
            EXPECT_EQ(std::get<BoardOptions>(read).blocksSold, *c.blocks);
        else
            EXPECT_TRUE(std::holds_alternative<QString>(read));
    }
    input.blocksSold = QStringLiteral("6");
    input.shares[4] = QStringLiteral("40%");
    EXPECT_EQ(std::get<BoardOptions>(readOptions(input, 40)).shares[4], 40);
}

// The cards sold follow the cards in play unless typed; with money on,
// only the blocks sold play, and without the blocks none does.
TEST(Options, TheMoneyAndTheBlocksOfAGame)
{
    BoardOptions options;
    EXPECT_EQ(moneyFor(options, 40), std::nullopt);
    EXPECT_EQ(withBoardOptions({}, options).blocksInPlay, game::kBlocks);
    options.money = true;
    options.blocksSold = 2;
    EXPECT_EQ(moneyFor(options, 40)->cardsSold, 40);
    options.cardsSold = 30;
    EXPECT_EQ(moneyFor(options, 40)->cardsSold, 30);
    EXPECT_EQ(moneyFor(options, 12)->cardsSold, 12);
    EXPECT_EQ(withBoardOptions({}, options).blocksInPlay, 2);
    EXPECT_TRUE(boardBlocksPlay(withBoardOptions({}, options)));
    options.blocksSold = 0;
    EXPECT_FALSE(boardBlocksPlay(withBoardOptions({}, options)));
    EXPECT_EQ(withBoardOptions({.boardBlocks = false}, options).blocksInPlay, game::kBlocks);
    options.shares[0] = 6;
    EXPECT_EQ(moneyFor(options, 40), std::nullopt);

    // Back from a resumed game's own settings.
    const game::MoneySettings money{250, 40, 3, {5, 10, 20, 25, 40}, 7};
    const BoardOptions resumed = boardOptionsOf({.rowWinsOnce = true}, money, 40);
    EXPECT_TRUE(resumed.money && resumed.rowWinsOnce);
    EXPECT_EQ(resumed.cardsSold, std::nullopt);
    EXPECT_EQ(moneyFor(resumed, 40), money);
}

// Kept and read back; a file edited by hand into a pot that cannot be
// gives way to the defaults, and a file that is not there to them all.
TEST(Options, KeptForTheNextGames)
{
    QTemporaryDir folder;
    const QString file = boardOptionsFile(folder.filePath(QStringLiteral("partite")));
    EXPECT_EQ(loadBoardOptions(file), BoardOptions{});
    BoardOptions options;
    options.rowWinsOnce = true;
    options.money = true;
    options.priceCents = 275;
    options.cardsSold = 18;
    options.blocksSold = 4;
    options.shares = {10, 10, 20, 20, 40};
    options.tombolinoShare = 15;
    ASSERT_TRUE(saveBoardOptions(file, options));
    EXPECT_EQ(loadBoardOptions(file), options);

    QFile edited(file);
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("\n[montepremi]\nquote=\"50 50 50 50 50\"\n");
    edited.close();
    const BoardOptions read = loadBoardOptions(file);
    EXPECT_TRUE(read.money);
    EXPECT_EQ(read.shares, BoardOptions{}.shares);
}

} // namespace
} // namespace tombola::board
