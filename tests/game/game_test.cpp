// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fixtures.h"
#include "game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace tombola::game {
namespace {

using test::cardOf;

// Rows count from 1 in a Winner, and row 0 stands for the whole holder. So card(3, 1) is the first
// row of card 3, while card(3) is card 3 full, the form the tombola and the tombolino are expected
// in.
Winner card(int serial, int row = 0)
{
    return {Winner::Kind::Card, serial, row};
}

Winner block(int id, int row = 0)
{
    return {Winner::Kind::Block, id, row};
}

// Cards for the crafted games; C shares no number with A or B.
const Card kCardA = cardOf(1, {{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}});
// Shares exactly 1 and 10 with card A, on row 2 here and row 1 there. Drawing that pair brings
// both cards to the ambo at once, which the sharing and set-aside cases depend on; changing either
// number breaks them.
const Card kCardB = cardOf(2, {{4, 13, 23, 33, 43}, {1, 10, 52, 62, 72}, {5, 14, 24, 34, 44}});
const Card kCardC = cardOf(3, {{50, 60, 70, 80, 6}, {51, 61, 71, 81, 7}, {53, 63, 73, 83, 8}});

// One draw of a crafted game and what it must leave pending: nothing, or
// the prize and its winners; a pending prize is confirmed before the next.
struct Step
{
    int number;
    // Left empty for a draw that wins nothing. The winners must then stay empty too, because the
    // pending list is compared on such draws as well.
    std::optional<Prize> prize = std::nullopt;
    // In the order the game names them: cards by serial, then blocks. The lists are compared
    // element by element, so a right set in another order fails.
    std::vector<Winner> winners = {};
};

struct PrizeCase
{
    const char *what;
    std::vector<Card> cards;
    GameOptions options;
    std::vector<Step> steps;
};

// The designated initialisers leave the options not named here, blocksInPlay and rowWinsOnce, at
// the defaults of GameOptions.
const GameOptions kCardsOnly{.boardBlocks = false, .tombolino = false};
const GameOptions kBlocksToo{.boardBlocks = true, .tombolino = false};
const GameOptions kWithTombolino{.boardBlocks = false, .tombolino = true};

// The steps of drawing all of kCardC, confirming each prize on the way:
// its rows fill one after the other.
std::vector<Step> fillCardC(std::vector<Step> steps = {})
{
    // Row 1, then row 2, then row 3 of kCardC. The first five numbers run through the row prizes
    // on row 1, so rows 2 and 3 fill with the tombola already in play and win nothing of their
    // own.
    const int order[] = {50, 60, 70, 80, 6, 51, 61, 71, 81, 7, 53, 63, 73, 83, 8};
    for (int i = 0; i < 15; ++i) {
        Step step{order[i]};
        // The second to fourth numbers win ambo, terno and quaterna. The cast relies on Prize
        // counting from 0 in the order of play: 60 has i = 1 and gives value 0, the ambo; 80 has i
        // = 3 and gives value 2, the quaterna.
        if (i < 4)
            step = {order[i], i == 0 ? std::nullopt : std::optional(static_cast<Prize>(i - 1)),
                    i == 0 ? std::vector<Winner>{} : std::vector{card(3, 1)}};
        if (i == 4)
            step = {order[i], Prize::Cinquina, {card(3, 1)}};
        // The 15th number completes row 3 and with it the card, so the winner carries row 0 and
        // not row 3.
        if (i == 14)
            step = {order[i], Prize::Tombola, {card(3)}};
        steps.push_back(step);
    }
    return steps;
}

TEST(GameTest, PrizesOnCraftedCards)
{
    // Each case starts a new game, and a step's winners follow from the draws before it. In the
    // case of a card and a block sharing, 1, 2 and 3 make three on row 1 of block 1, while 12, 22
    // and 3 make three on row 3 of card A, so the draw of 3 gives the terno to both.
    const PrizeCase cases[] = {
        {"two cards reach the ambo on one draw and share it",
         {kCardA, kCardB},
         kCardsOnly,
         {{1}, {10, Prize::Ambo, {card(1, 1), card(2, 2)}}}},
        {"a row with two drawn wins nothing once the ambo is won, while another card holds a terno",
         {kCardA, kCardB},
         kCardsOnly,
         {{2},
          {11, Prize::Ambo, {card(1, 2)}},
          {21, Prize::Terno, {card(1, 2)}},
          {4},
          {13},
          {23},
          {41, Prize::Quaterna, {card(1, 2)}},
          {33},
          {31, Prize::Cinquina, {card(1, 2)}}}},
        {"winners come by serial whatever the order of the cards",
         {kCardB, kCardA},
         kCardsOnly,
         {{10}, {1, Prize::Ambo, {card(1, 1), card(2, 2)}}}},
        {"the tombola comes with the 15th number of a card", {kCardC}, kCardsOnly, fillCardC()},
        {"the board's block wins like a card",
         {},
         kBlocksToo,
         {{1}, {5, Prize::Ambo, {block(1, 1)}}, {6}, {16}, {7}, {8, Prize::Terno, {block(2, 1)}}}},
        {"the blocks off: the same draws win nothing", {}, kCardsOnly, {{1}, {5}, {6}, {16}, {7}, {8}}},
        {"a card and a block share a prize",
         {kCardA},
         kBlocksToo,
         {{1}, {2, Prize::Ambo, {block(1, 1)}}, {12}, {22}, {3, Prize::Terno, {card(1, 3), block(1, 1)}}}},
        {"the tombolino goes to the next card to fill, not to the tombola's",
         {kCardA, kCardC},
         kWithTombolino,
         [] {
             // Card C takes every prize up to the tombola first. Card A shares no number with it
             // and so starts from nothing: the 14 numbers in rest leave it one short, and 42 is
             // its 15th.
             std::vector<Step> steps = fillCardC();
             const int rest[] = {1, 10, 20, 30, 40, 2, 11, 21, 31, 41, 3, 12, 22, 32};
             for (const int n : rest)
                 steps.push_back({n});
             steps.push_back({42, Prize::Tombolino, {card(1)}});
             return steps;
         }()},
    };
    for (const PrizeCase &c : cases) {
        SCOPED_TRACE(c.what);
        Game game(c.cards, c.options);
        for (const Step &step : c.steps) {
            SCOPED_TRACE("draw " + std::to_string(step.number));
            // An ASSERT leaves the whole test, not just the case: after a refused draw the later
            // steps would be compared against a game in another state.
            ASSERT_EQ(game.draw(step.number), std::nullopt);
            EXPECT_EQ(game.pendingWinners(), step.winners);
            if (step.prize) {
                EXPECT_EQ(game.currentPrize(), step.prize);
                EXPECT_TRUE(game.confirm());
                ASSERT_FALSE(game.awarded().empty());
                // An award records the count of draws at the time it was won, not the number
                // drawn. In the first case the ambo comes with number 10 but is recorded with draw
                // 2.
                EXPECT_EQ(game.awarded().back(),
                          (AwardedPrize{*step.prize, static_cast<int>(game.draws().size()), step.winners}));
            } else {
                // With nothing pending, confirm() changes nothing and says so by returning false.
                EXPECT_FALSE(game.confirm());
            }
        }
    }
}

// Winners set aside (no one claims them): the prize stays in play, the draw
// stands, and the rows set aside do not win it on a later draw.
TEST(GameTest, WinnersSetAsideLeaveThePrizeInPlay)
{
    Game game({kCardA, kCardB}, kCardsOnly);
    // Nothing has been drawn, so there are no winners to set aside.
    EXPECT_FALSE(game.setAside());
    ASSERT_EQ(game.draw(1), std::nullopt);
    ASSERT_EQ(game.draw(10), std::nullopt);
    const std::vector<Winner> ambo{card(1, 1), card(2, 2)};
    ASSERT_EQ(game.pendingWinners(), ambo);
    EXPECT_TRUE(game.setAside());
    EXPECT_FALSE(game.setAside());
    EXPECT_TRUE(game.pendingWinners().empty());
    EXPECT_TRUE(game.awarded().empty());
    EXPECT_EQ(game.draws(), (std::vector{1, 10}));
    EXPECT_EQ(game.currentPrize(), Prize::Ambo);
    // The record of a set-aside has the shape of an award: the prize, the count of draws (2 here)
    // and the winners. It is kept apart from awarded(), which stays empty.
    EXPECT_EQ(game.setAsides(), (std::vector<AwardedPrize>{{Prize::Ambo, 2, ambo}}));

    // Row 1 of card 1 passes to three: no ambo for it.
    ASSERT_EQ(game.draw(20), std::nullopt);
    EXPECT_TRUE(game.pendingWinners().empty());
    ASSERT_EQ(game.draw(2), std::nullopt);
    ASSERT_EQ(game.draw(11), std::nullopt);
    // The draws so far are 1, 10, 20, 2 and 11. Row 2 of card 1 reaches two for the first time on
    // the fifth, so it wins the ambo that its row 1 can no longer take.
    EXPECT_EQ(game.pendingWinners(), std::vector{card(1, 2)});
    EXPECT_EQ(game.currentPrize(), Prize::Ambo);
    EXPECT_TRUE(game.confirm());
    EXPECT_EQ(game.awarded(), (std::vector<AwardedPrize>{{Prize::Ambo, 5, {card(1, 2)}}}));
    EXPECT_EQ(game.currentPrize(), Prize::Terno);

    // Undoing back past the draw undoes its set-aside; drawn again, its
    // winners wait again.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(game.undo());
    // Three undos take back 11 (with its confirmation), 2 and 20. The draw of 10 still stands, and
    // so does the set-aside that belongs to it; the next undo removes both.
    EXPECT_EQ(game.setAsides().size(), 1u);
    ASSERT_TRUE(game.undo());
    EXPECT_TRUE(game.setAsides().empty());
    Game before({kCardA, kCardB}, kCardsOnly);
    ASSERT_EQ(before.draw(1), std::nullopt);
    // Equality with a game that only ever drew 1 shows that the undos leave no trace of the
    // set-aside or of the later award.
    EXPECT_EQ(game, before);
    ASSERT_EQ(game.draw(10), std::nullopt);
    EXPECT_EQ(game.pendingWinners(), ambo);
}

// The same fifteen draws are played under both options, so the one difference is whether the
// tombola ends the game or leaves the tombolino to be won.
TEST(GameTest, TheGameEndsWithTheTombolaOrTheTombolino)
{
    for (const bool tombolino : {false, true}) {
        SCOPED_TRACE(tombolino ? "tombolino" : "no tombolino");
        Game game({kCardA, kCardC}, {.boardBlocks = false, .tombolino = tombolino});
        for (const Step &step : fillCardC()) {
            ASSERT_EQ(game.draw(step.number), std::nullopt);
            // The result is ignored on purpose, as some of these draws win nothing. Where a prize
            // is pending, the next draw would be refused without this call.
            game.confirm();
        }
        EXPECT_EQ(game.awarded().size(), 5u);
        EXPECT_EQ(game.finished(), !tombolino);
        EXPECT_EQ(game.currentPrize(), tombolino ? std::optional(Prize::Tombolino) : std::nullopt);
        // Number 1 is on card A and not yet drawn, so the end of the game is the only ground for
        // refusing it.
        EXPECT_EQ(game.draw(1), tombolino ? std::nullopt : std::optional(DrawRefusal::GameOver));
    }
}

TEST(GameTest, RefusedDrawsLeaveTheGameUnchanged)
{
    // Numbers 1 and 10 give row 1 of card A the ambo, which is left unconfirmed so that the game
    // waits.
    Game pending({kCardA}, kCardsOnly);
    pending.draw(1);
    pending.draw(10);
    // With no cards and no blocks there is nobody to win, so this game ends by running out of
    // numbers and not by a last prize.
    Game over({}, kCardsOnly);
    for (int n = 1; n <= 90; ++n)
        ASSERT_EQ(over.draw(n), std::nullopt);
    ASSERT_TRUE(over.finished());

    struct Case
    {
        const char *what;
        // A reference to one of the two games above, which must outlive the table and stay
        // unchanged while the cases run.
        const Game &game;
        int number;
        DrawRefusal refusal;
    };
    // Where several refusals fit, the cases fix which one is given. The range comes first (100
    // after the end is OutOfRange), and both waiting and the end come before AlreadyDrawn: 10 and
    // 5 have been drawn, yet give AwaitingConfirmation and GameOver.
    const Case cases[] = {
        {"zero", pending, 0, DrawRefusal::OutOfRange},
        {"91", pending, 91, DrawRefusal::OutOfRange},
        {"negative", pending, -3, DrawRefusal::OutOfRange},
        {"awaiting confirmation", pending, 2, DrawRefusal::AwaitingConfirmation},
        {"drawn and awaiting confirmation", pending, 10, DrawRefusal::AwaitingConfirmation},
        {"all 90 drawn", over, 5, DrawRefusal::GameOver},
        {"out of range after the end", over, 100, DrawRefusal::OutOfRange},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.game.refusal(c.number), c.refusal) << c.what;
        // The draw is tried on a copy, so that the original stays as the measure for the
        // comparison and for the next case.
        Game game = c.game;
        EXPECT_EQ(game.draw(c.number), c.refusal) << c.what;
        EXPECT_EQ(game, c.game) << c.what;
    }

    // AlreadyDrawn shows only in a game that is neither waiting nor over. 7 is not on card A, so
    // drawing it leaves nothing pending.
    Game twice({kCardA}, kCardsOnly);
    twice.draw(7);
    const Game before = twice;
    EXPECT_EQ(twice.refusal(7), DrawRefusal::AlreadyDrawn);
    EXPECT_EQ(twice.refusal(8), std::nullopt);
    EXPECT_EQ(twice.draw(7), DrawRefusal::AlreadyDrawn);
    EXPECT_EQ(twice, before);
}

TEST(GameTest, UndoPutsBackPrizesAndConfirmations)
{
    Game game({kCardA, kCardB}, kBlocksToo);
    EXPECT_FALSE(game.undo());
    game.draw(2);
    // Snapshots are compared whole with the game's own equality, so a counter or list that undo
    // failed to restore would show even where no accessor is checked.
    const Game beforeAmbo = game;
    game.draw(11);
    ASSERT_EQ(game.pendingWinners(), (std::vector{card(1, 2)}));

    // Undo with the prize pending, then again once it is confirmed.
    EXPECT_TRUE(game.undo());
    EXPECT_EQ(game, beforeAmbo);
    game.draw(11);
    EXPECT_TRUE(game.confirm());
    EXPECT_EQ(game.currentPrize(), Prize::Terno);
    // One undo takes back the draw together with its confirmation; there is no separate step for
    // undoing the confirmation alone.
    EXPECT_TRUE(game.undo());
    EXPECT_EQ(game, beforeAmbo);
    EXPECT_EQ(game.currentPrize(), Prize::Ambo);
    EXPECT_TRUE(game.awarded().empty());

    // Undoing the draw after a confirmed prize keeps that prize.
    game.draw(11);
    game.confirm();
    const Game afterAmbo = game;
    // 50 is on neither card and wins nothing for a block, so this undo has only the draw itself to
    // take back.
    game.draw(50);
    EXPECT_TRUE(game.undo());
    EXPECT_EQ(game, afterAmbo);
    EXPECT_EQ(game.awarded().size(), 1u);
    // These two undos remove 11, with its ambo, and then 2, which must lead back to a game just
    // constructed.
    EXPECT_TRUE(game.undo());
    EXPECT_TRUE(game.undo());
    EXPECT_EQ(game, Game({kCardA, kCardB}, kBlocksToo));
    EXPECT_FALSE(game.undo());
}

TEST(GameTest, CheckShowsWhatEachRowHolds)
{
    Game game({kCardA, kCardB}, kCardsOnly);
    // The numbers 2, 11 and 21 win card 1 the ambo and the terno on row 2; 1 and 12 add one each
    // to rows 1 and 3. The confirmations are needed for the draws to go on.
    for (const int n : {2, 11, 21, 1, 12}) {
        ASSERT_EQ(game.draw(n), std::nullopt);
        game.confirm();
    }
    const std::optional<CardCheck> a = game.check(1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->card, kCardA);
    EXPECT_EQ(a->drawnOnRow, (std::array<int, 3>{1, 3, 1}));
    EXPECT_EQ(a->drawnOnCard, 5);
    // The best prize goes by the count on each row: three drawn on row 2 make a terno, and a
    // single number on rows 1 and 3 makes nothing.
    EXPECT_EQ(a->rowBest, (std::array<std::optional<Prize>, 3>{std::nullopt, Prize::Terno, std::nullopt}));
    EXPECT_TRUE(a->drawn[1][2]); // 21
    EXPECT_FALSE(a->drawn[1][3]); // 31
    EXPECT_FALSE(a->drawn[0][5]); // an empty cell
    // Of the numbers drawn only 1 is on card 2, on its second row. Dereferencing is allowed
    // because card 2 is in the game.
    EXPECT_EQ(game.check(2)->drawnOnRow, (std::array<int, 3>{0, 1, 0}));
    // A serial that no card in play has gives an empty result and no exception, whether it is
    // unused, zero, negative or very large.
    EXPECT_EQ(game.check(3), std::nullopt);
    EXPECT_EQ(game.check(0), std::nullopt);
    EXPECT_EQ(game.check(-1), std::nullopt);
    EXPECT_EQ(game.check(40000), std::nullopt);
}

TEST(GameTest, RefusesInvalidCardsAndSharedSerials)
{
    Card bad = kCardA;
    // Clearing the cell of number 1 leaves row 1 with four numbers. Its serial differs from card
    // B's, so the refusal below can come only from the card itself.
    bad.cells[0][0] = 0;
    EXPECT_THROW(Game({kCardB, bad}), std::invalid_argument);
    // The two equal serials stand apart in the list, so comparing neighbours alone would miss
    // them.
    EXPECT_THROW(Game({kCardA, kCardB, kCardA}), std::invalid_argument);
    // The count of blocks may run from 0 to kBlocks, both included; this line and the next step
    // just past either end.
    EXPECT_THROW(Game({kCardA}, {.boardBlocks = true, .blocksInPlay = kBlocks + 1}), std::invalid_argument);
    EXPECT_THROW(Game({kCardA}, {.boardBlocks = true, .blocksInPlay = -1}), std::invalid_argument);
    try {
        Game({kCardA, kCardA});
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(std::string(e.what()), "la cartella 1 compare due volte");
    }
}

// What a card (or block) holds, counted afresh from its numbers and the set
// of drawn ones, without the game's counters.
struct Holder
{
    // Only kind and id matter here; the row is filled in on the Winner that reaches() returns.
    Winner who;
    std::array<std::vector<int>, 3> rows;
};

// Counts against the set of drawn numbers each time, which is slow but shares nothing with the
// counters the game keeps.
int drawnAmong(const std::vector<int> &numbers, const std::set<int> &drawn)
{
    return static_cast<int>(
        std::count_if(numbers.begin(), numbers.end(), [&](int n) { return drawn.count(n) > 0; }));
}

// Whether the holder reaches the prize with these numbers out, and on which
// row; a row prize is reached on the first row that holds enough.
std::optional<Winner> reaches(const Holder &h, Prize prize, const std::set<int> &drawn)
{
    // For a row prize the loop returns at the first row with enough: with the terno in play and
    // counts of 1, 3 and 0, the answer is row 2. For the tombola and the tombolino it adds up all
    // three rows and asks for exactly 15.
    int total = 0;
    for (int r = 0; r < 3; ++r) {
        const int k = drawnAmong(h.rows[r], drawn);
        total += k;
        if (isRowPrize(prize) && k >= prizeCount(prize))
            return Winner{h.who.kind, h.who.id, r + 1};
    }
    if (!isRowPrize(prize) && total == 15)
        return Winner{h.who.kind, h.who.id, 0};
    return std::nullopt;
}

// The holders of a game over the cards: each card, and each block of the
// board when blocks play, its numbers laid out here afresh; in the order
// the game names its winners.
// The cards, and the board's blocks 1 to blocks, each with its rows.
std::vector<Holder> holdersOf(const std::vector<Card> &cards, int blocks)
{
    std::vector<Holder> holders;
    for (const Card &c : cards) {
        Holder h{card(c.serial), {}};
        // Zero marks an empty cell and is left out, so each row holds only its real numbers.
        for (int r = 0; r < 3; ++r)
            for (const int n : c.cells[r])
                if (n != 0)
                    h.rows[r].push_back(n);
        holders.push_back(h);
    }
    if (blocks > 0) {
        // The top left number of each block. The rest follows from the board's rows of ten: the
        // second row of block 2 is 6 + 10 = 16 up to 20. With six corners here, blocks must not
        // exceed 6.
        const int corners[] = {1, 6, 31, 36, 61, 66};
        for (int b = 0; b < blocks; ++b) {
            Holder h{block(b + 1), {}};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 5; ++c)
                    h.rows[r].push_back(corners[b] + 10 * r + c);
            holders.push_back(h);
        }
    }
    // Both tests build their expected winners by walking this list, so its order must be the
    // game's: cards by serial, then blocks by id. That rests on Kind ranking Card below Block.
    std::sort(holders.begin(), holders.end(), [](const Holder &x, const Holder &y) {
        return std::pair(x.who.kind, x.who.id) < std::pair(y.who.kind, y.who.id);
    });
    return holders;
}

// The numbers 1 to 90 in an order of random's.
std::vector<int> shuffledNumbers(std::mt19937 &random)
{
    // The engine comes by reference because the callers go on using it to choose when to undo; one
    // seed thus fixes both the order of the numbers and the undos.
    std::vector<int> order(90);
    for (int i = 0; i < 90; ++i)
        order[i] = i + 1;
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

// Whole games of 90 draws over many printed cards, with undos on the way,
// against a count by brute force over every row after every draw.
TEST(GameTest, WholeGamesAgreeWithACountOverEveryRow)
{
    // Seeds 4 and 5: the holder sold two of the board's blocks, or none;
    // only the blocks sold win.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Card> cards = test::printedCards(40, seed);
        // Seed 2 turns the blocks off and seed 3 the tombolino. For seed 2 blocksInPlay is still
        // kBlocks, which is why the holders below are built from boardBlocks first and the count
        // second.
        const GameOptions options{.boardBlocks = seed != 2,
                                  .tombolino = seed != 3,
                                  .blocksInPlay = seed == 4 ? 2 : (seed == 5 ? 0 : kBlocks)};
        const std::vector<Holder> holders = holdersOf(cards, options.boardBlocks ? options.blocksInPlay : 0);
        std::mt19937 random(static_cast<unsigned>(seed));
        const std::vector<int> order = shuffledNumbers(random);

        Game game(cards, options);
        std::vector<Prize> sequence
            = {Prize::Ambo, Prize::Terno, Prize::Quaterna, Prize::Cinquina, Prize::Tombola};
        if (options.tombolino)
            sequence.push_back(Prize::Tombolino);
        // The place in sequence of the prize in play. It moves on only when a prize is confirmed,
        // in step with the game's own currentPrize().
        std::size_t playing = 0;
        std::set<int> drawn;
        for (const int number : order) {
            // Once the last prize is won the game is over and would refuse the numbers that
            // remain.
            if (playing == sequence.size())
                break;
            const Game before = game;
            ASSERT_EQ(game.draw(number), std::nullopt);
            // About one draw in eight is taken back before its prize is confirmed, must leave the
            // game as it was, and is then made again so that the count below still fits.
            if (random() % 8 == 0) {
                ASSERT_TRUE(game.undo());
                ASSERT_EQ(game, before);
                ASSERT_EQ(game.draw(number), std::nullopt);
            }
            const std::set<int> previously = drawn;
            drawn.insert(number);

            std::vector<Winner> expected;
            for (const Holder &h : holders) {
                const std::optional<Winner> now = reaches(h, sequence[playing], drawn);
                // Only a holder that gets there on this very draw wins. With the tombolino in
                // play, the card that took the tombola still holds 15, but it held them before too
                // and is left out.
                if (now && !reaches(h, sequence[playing], previously))
                    expected.push_back(*now);
            }
            ASSERT_EQ(game.pendingWinners(), expected) << "after " << drawn.size() << " draws";
            for (const Holder &h : holders) {
                if (h.who.kind == Winner::Kind::Card) {
                    // Checks the game's running count for each card after every draw, undone ones
                    // included, even when nobody wins.
                    ASSERT_EQ(game.check(h.who.id)->drawnOnCard,
                              drawnAmong(h.rows[0], drawn) + drawnAmong(h.rows[1], drawn)
                                  + drawnAmong(h.rows[2], drawn));
                }
            }
            if (!expected.empty()) {
                ASSERT_EQ(game.currentPrize(), sequence[playing]);
                ASSERT_TRUE(game.confirm());
                ++playing;
            }
        }
        EXPECT_EQ(playing, sequence.size());
        EXPECT_TRUE(game.finished());
        ASSERT_EQ(game.awarded().size(), sequence.size());
        for (std::size_t i = 0; i < sequence.size(); ++i)
            EXPECT_EQ(game.awarded()[i].prize, sequence[i]);
    }
}

// The house rule against a count over every row, in small games where
// cards fill early enough to meet the row prizes: rows that won sit out,
// the first card to fill takes the tombola, and the row prizes left are
// passed over. The same count with the rule off is today's game.
TEST(GameTest, RowWinsOnceAgreesWithACountOverEveryRow)
{
    // These two counters show that the seeds really reach the rare turns of the rule; without them
    // the test could pass while never trying them.
    int fillsBeforeCinquina = 0;
    int rowPrizeAndTombolaOnOneDraw = 0;
    for (const bool rule : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 600; ++seed) {
            SCOPED_TRACE(std::string(rule ? "rule on" : "rule off") + ", seed " + std::to_string(seed));
            std::vector<Card> cards = test::printedCards(1, seed);
            // Keeps one to four cards of the sheet: seed 4 leaves one, seed 7 four. With so few
            // rows about, those that won and sit out can leave a card to fill before the cinquina
            // is won.
            cards.resize(1 + seed % 4);
            const GameOptions options{
                .boardBlocks = seed % 3 == 0, .tombolino = seed % 2 == 0, .rowWinsOnce = rule};
            const std::vector<Holder> holders = holdersOf(cards, options.boardBlocks ? kBlocks : 0);
            std::mt19937 random(seed);
            const std::vector<int> order = shuffledNumbers(random);

            const Prize last = options.tombolino ? Prize::Tombolino : Prize::Tombola;
            Game game(cards, options);
            int playing = 0; // the prize in play, as its place in the order
            // Keyed by the place in holders and not by id, because a card and a block can have the
            // same id.
            std::set<std::pair<int, int>> wonRows; // holder's place, row 1..3
            std::vector<Prize> passed;
            std::set<int> drawn;
            bool over = false;
            for (const int number : order) {
                ASSERT_FALSE(over);
                // A rehearsal of the draw: made, confirmed if it wins, undone and compared, and
                // then made for real below. Where a draw wins two prizes, the undo comes with the
                // first confirmed and the second still waiting.
                if (random() % 8 == 0) {
                    const Game before = game;
                    ASSERT_EQ(game.draw(number), std::nullopt);
                    ASSERT_TRUE(game.confirm() || game.pendingWinners().empty());
                    ASSERT_TRUE(game.undo());
                    ASSERT_EQ(game, before);
                }
                ASSERT_EQ(game.draw(number), std::nullopt);
                const std::set<int> previously = drawn;
                drawn.insert(number);

                std::vector<Winner> rows;
                std::vector<Winner> fills;
                // Runs parallel to rows, giving the same winners as keys for wonRows.
                std::vector<std::pair<int, int>> rowPlaces;
                for (std::size_t i = 0; i < holders.size(); ++i) {
                    const Holder &h = holders[i];
                    int before = 0;
                    int now = 0;
                    for (int r = 0; r < 3; ++r) {
                        const int k = drawnAmong(h.rows[r], drawn);
                        const int k0 = drawnAmong(h.rows[r], previously);
                        now += k;
                        before += k0;
                        const auto prize = static_cast<Prize>(playing);
                        // A row wins when this draw brings it to the count: for the terno k is 3
                        // and k0 is 2. With the rule on, a row that has already won a prize is
                        // passed by, however many numbers it holds.
                        if (isRowPrize(prize) && k >= prizeCount(prize) && k0 < prizeCount(prize)
                            && (!rule || wonRows.count({static_cast<int>(i), r + 1}) == 0)) {
                            rows.push_back(Winner{h.who.kind, h.who.id, r + 1});
                            rowPlaces.push_back({static_cast<int>(i), r + 1});
                        }
                    }
                    // A card filled on an earlier draw has before at 15 and is not counted again,
                    // which keeps the tombola's winner out of the tombolino.
                    if (now == 15 && before < 15)
                        fills.push_back(Winner{h.who.kind, h.who.id, 0});
                }
                const auto prize = static_cast<Prize>(playing);
                if (!isRowPrize(prize)) {
                    ASSERT_EQ(game.pendingWinners(), fills);
                    if (!fills.empty()) {
                        ASSERT_EQ(game.currentPrize(), prize);
                        ASSERT_TRUE(game.confirm());
                        over = prize == last;
                        ++playing;
                    }
                } else {
                    if (!rule) {
                        // With the rule off this cannot happen: a card completes its three rows on
                        // three different draws, and the first row completed anywhere takes the
                        // cinquina.
                        ASSERT_TRUE(fills.empty()) << "a card filled before the cinquina";
                    }
                    // A row prize is settled before the tombola when one draw brings both. The
                    // fills become pending only after this confirmation, so the draw needs two
                    // calls of confirm().
                    if (!rows.empty()) {
                        ASSERT_EQ(game.pendingWinners(), rows);
                        ASSERT_EQ(game.currentPrize(), prize);
                        ASSERT_TRUE(game.confirm());
                        wonRows.insert(rowPlaces.begin(), rowPlaces.end());
                        ++playing;
                        rowPrizeAndTombolaOnOneDraw += !fills.empty();
                    }
                    if (!fills.empty()) {
                        ++fillsBeforeCinquina;
                        // Passes over the row prizes still unwon. A fill with the quaterna in play
                        // skips quaterna and cinquina; if a row won the quaterna on the same draw,
                        // playing has already moved on and only the cinquina is skipped.
                        for (; playing < static_cast<int>(Prize::Tombola); ++playing)
                            passed.push_back(static_cast<Prize>(playing));
                        ASSERT_EQ(game.pendingWinners(), fills);
                        ASSERT_EQ(game.currentPrize(), Prize::Tombola);
                        ASSERT_TRUE(game.confirm());
                        over = last == Prize::Tombola;
                        ++playing;
                    } else if (rows.empty()) {
                        ASSERT_TRUE(game.pendingWinners().empty());
                    }
                }
                // Whatever the draw won has been confirmed by now, so nothing may be left waiting.
                ASSERT_FALSE(game.confirm());
                ASSERT_EQ(game.passedOver(), passed);
                // Some games end without their last prize. Seed 4 has one card, no blocks and the
                // tombolino on, so nobody is left to win it and the game runs through all 90
                // numbers.
                ASSERT_EQ(game.finished(), over || drawn.size() == 90);
                if (over)
                    break;
            }
            EXPECT_TRUE(game.finished());
            // Every prize before the one in play was either awarded or passed over, so the two
            // lists together must account for all of them.
            ASSERT_EQ(game.awarded().size() + passed.size(), static_cast<std::size_t>(playing));
        }
    }
    // The games above reach both turns of the rule.
    EXPECT_GT(fillsBeforeCinquina, 50);
    EXPECT_GT(rowPrizeAndTombolaOnOneDraw, 0);
}

TEST(GameTest, RowWinsOnceOnOneCard)
{
    // Each row wins once; no row is left for the cinquina, so the card's
    // fill takes the tombola and the cinquina is passed over.
    Game game({kCardC}, {.boardBlocks = false, .tombolino = false, .rowWinsOnce = true});
    // Row 1 wins the ambo and then sits out, so its third and fourth numbers, 70 and 80, win
    // nothing. Rows 2 and 3 take the terno and the quaterna. When 6 and 81 complete rows 1 and 2,
    // the cinquina is in play, but both rows have had their prize.
    const Step steps[] = {{50},
                          {60, Prize::Ambo, {card(3, 1)}},
                          {70},
                          {80},
                          {51},
                          {61},
                          {71, Prize::Terno, {card(3, 2)}},
                          {53},
                          {63},
                          {73},
                          {83, Prize::Quaterna, {card(3, 3)}},
                          {6},
                          {7},
                          {81},
                          {8, Prize::Tombola, {card(3)}}};
    for (const Step &step : steps) {
        SCOPED_TRACE("draw " + std::to_string(step.number));
        ASSERT_EQ(game.draw(step.number), std::nullopt);
        EXPECT_EQ(game.pendingWinners(), step.winners);
        // Confirming must succeed exactly on the draws that list a prize, so one call covers both
        // kinds of step.
        EXPECT_EQ(game.confirm(), step.prize.has_value());
        if (step.prize) {
            EXPECT_EQ(game.awarded().back().prize, *step.prize);
        }
    }
    EXPECT_TRUE(game.finished());
    EXPECT_EQ(game.passedOver(), std::vector{Prize::Cinquina});
    // Ambo, terno, quaterna and tombola; a prize passed over is not counted as awarded.
    EXPECT_EQ(game.awarded().size(), 4u);
    // Undoing the fill brings the cinquina back into play.
    EXPECT_TRUE(game.undo());
    EXPECT_TRUE(game.passedOver().empty());
    // The passing over belongs to the draw that filled the card, so a single undo takes back the
    // tombola and the skipped cinquina together.
    EXPECT_EQ(game.currentPrize(), Prize::Cinquina);
}

} // namespace
} // namespace tombola::game
