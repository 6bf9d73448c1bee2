// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/card.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tombola::game {

// The prizes in the order they are played. Ambo to cinquina ask for 2 to 5
// drawn numbers on one row; tombola for all 15 numbers; the tombolino, when
// played, is a second tombola after the first.
enum class Prize : std::uint8_t { Ambo, Terno, Quaterna, Cinquina, Tombola, Tombolino };

// "ambo", "terno", "quaterna", "cinquina", "tombola", "tombolino".
std::string_view prizeName(Prize prize);
bool isRowPrize(Prize prize);
// Drawn numbers the prize needs: on one row (2..5), or on the whole (15).
int prizeCount(Prize prize);
// The best row prize a row with this many drawn numbers holds; empty
// outside 2..5.
std::optional<Prize> rowPrizeFor(int drawnOnRow);

// The board's own six blocks of 15 numbers, three rows of five: block 1 is
// 1-5, 11-15, 21-25; block 2 is 6-10, 16-20, 26-30; block 3 is 31-35, 41-45,
// 51-55; and so on to block 6, 66-70, 76-80, 86-90.
inline constexpr int kBlocks = 6;
// The numbers of block 1..6, row by row; throws std::out_of_range otherwise.
std::array<std::array<int, kNumbersPerRow>, kCardRows> blockNumbers(int block);
// The block (1..6) and row (1..3) a number 1..90 stands in on the board.
int blockOf(int number);
int blockRowOf(int number);

struct GameOptions
{
    // The holder of the board plays too, with its six blocks.
    bool boardBlocks = true;
    // A second tombola is played after the first.
    bool tombolino = false;
    // House rule: a row that has won a prize does not win a later one; the
    // card's other rows play on, and so does the whole card for the
    // tombola. A card may then fill while a row prize is still in play: the
    // tombola is won there, and the row prizes left are passed over.
    bool rowWinsOnce = false;
    // With boardBlocks, how many of them play, from block 1: a holder who
    // sells blocks like cards plays the blocks sold only (blocks 1 to
    // blocksInPlay), the others win nothing. 0 to kBlocks.
    int blocksInPlay = kBlocks;

    friend bool operator==(const GameOptions &, const GameOptions &) = default;
};

// Who reaches a prize: a printed card by its serial, or a block of the board.
struct Winner
{
    enum class Kind : std::uint8_t { Card, Block };
    Kind kind = Kind::Card;
    int id = 0; // the card's serial, or the block 1..6
    int row = 0; // 1..3 for a row prize, 0 for a tombola

    friend bool operator==(const Winner &, const Winner &) = default;
};

// A prize the host confirmed, and the draw that won it (1 for the first).
struct AwardedPrize
{
    Prize prize = Prize::Ambo;
    int draw = 0;
    std::vector<Winner> winners;

    friend bool operator==(const AwardedPrize &, const AwardedPrize &) = default;
};

// Why a number could not be drawn; when several reasons hold, the first of
// out of range, game over, awaiting confirmation, already drawn is given.
enum class DrawRefusal : std::uint8_t {
    OutOfRange, // not 1..90
    AlreadyDrawn, // drawn before in this game
    AwaitingConfirmation, // the last draw won a prize the host has not confirmed
    GameOver, // the last prize is won, or all 90 numbers are out
};

// A card as checked against the draws: which of its numbers are out, and
// what each row holds.
struct CardCheck
{
    Card card;
    std::array<std::array<bool, kCardColumns>, kCardRows> drawn{};
    std::array<int, kCardRows> drawnOnRow{};
    int drawnOnCard = 0;
    // The best prize each row holds now (ambo to cinquina), if any.
    std::array<std::optional<Prize>, kCardRows> rowBest{};
};

// One game of tombola: the numbers drawn in order and the prizes won, over
// the cards of a print run and, by option, the board's own blocks.
//
// After each draw the cards (and blocks) that reach the prize being played
// are its winners; all that reach it on the same draw share it. The game
// then waits for the host to confirm before the next draw, and moves on to
// the next prize. A draw adds one number to at most one row of each card, so
// no card can reach a later prize before the one being played.
//
// With the house rule rowWinsOnce, the rows that have won sit out the later
// row prizes, so a card whose rows have all won can fill before the
// cinquina: the first draw that fills a card wins the tombola, and the row
// prizes not yet won are passed over (passedOver()). When that draw also
// brings rows to the row prize in play, that prize is confirmed first and
// the tombola is pending right after it, on the same draw.
class Game
{
public:
    // Throws std::invalid_argument for an invalid card (cardProblem), two
    // cards with one serial, or blocksInPlay outside 0..kBlocks.
    explicit Game(std::vector<Card> cards = {}, GameOptions options = {});

    const GameOptions &options() const;
    const std::vector<Card> &cards() const;

    // Why draw(number) would be refused now, or empty when it would be
    // drawn: the one rule every caller asks, so that all tell one reason.
    std::optional<DrawRefusal> refusal(int number) const;
    // Draws a number: empty on success, otherwise why it was refused (the
    // game is then unchanged). Costs a few microseconds per thousand cards.
    std::optional<DrawRefusal> draw(int number);
    // Undoes the last draw, and a confirmation made after it, so that the
    // game is exactly as it was before that draw. False when nothing is drawn.
    bool undo();

    // The winners of the prize being played reached on the last draw,
    // waiting for confirm(); empty when the last draw won nothing. Cards
    // come by ascending serial, then the blocks 1..6.
    const std::vector<Winner> &pendingWinners() const;
    // The prize the pending winners reach, or the one being played next.
    // Empty once the game is over.
    std::optional<Prize> currentPrize() const;
    // Confirms the pending winners; the game moves on to the next prize.
    // False when nothing is pending. Under rowWinsOnce, confirming a row
    // prize may leave the tombola pending at once (see above).
    bool confirm();
    // The prizes the game has moved past without a winner (only under
    // rowWinsOnce), in the order they are played.
    std::vector<Prize> passedOver() const;
    // Sets the pending winners aside (no one claims the prize: the card is
    // not in the room): the prize stays in play for the others, and the
    // draw stands. Those rows have passed the prize's count, so they do not
    // win it again. False when nothing is pending.
    bool setAside();
    // Every set-aside, with its prize and draw, in order; undoing the draw
    // undoes its set-aside too.
    const std::vector<AwardedPrize> &setAsides() const;

    // The last prize (the tombola, or the tombolino when played) won and
    // confirmed, or all 90 numbers drawn, with nothing left to confirm.
    bool finished() const;
    const std::vector<int> &draws() const;
    bool isDrawn(int number) const;
    const std::vector<AwardedPrize> &awarded() const;

    // The card with this serial, checked against the draws; empty when the
    // game has no such card.
    std::optional<CardCheck> check(int serial) const;

    // Equal games have the same cards, options, draws and prizes.
    friend bool operator==(const Game &, const Game &) = default;

private:
    // Whoever holds the rows numbered owner * 3 + 0..2: a card by its place
    // in m_cards, then the six blocks.
    Winner winnerOf(std::uint32_t owner, int row) const;
    std::uint32_t rowOf(const Winner &winner) const;
    std::uint32_t ownerOf(const Winner &winner) const;
    // The prize played after the last one awarded.
    std::size_t nextPrize() const;
    Prize lastPrize() const;
    // Under rowWinsOnce: the owners that filled while a row prize was in
    // play become the tombola's pending winners.
    void pendFilled();

    std::vector<Card> m_cards;
    GameOptions m_options;
    std::vector<int> m_draws;
    std::vector<AwardedPrize> m_awarded;
    std::vector<AwardedPrize> m_setAsides;
    std::vector<Winner> m_pending;
    Prize m_pendingPrize = Prize::Ambo;
    // Under rowWinsOnce: whether each row has won a prize, and the owners
    // that filled on the last draw while a row prize was in play.
    std::vector<std::uint8_t> m_rowWon;
    std::vector<std::uint32_t> m_filled;
    // Numbers drawn on every row and on every owner's whole.
    std::vector<std::uint8_t> m_rowCounts;
    std::vector<std::uint8_t> m_ownerCounts;
    // The rows each number stands on: those of number n are
    // m_rows[m_rowsBegin[n]] up to m_rows[m_rowsBegin[n + 1]], cards in
    // ascending serial order, then the blocks, so that winners come out
    // sorted without a sort.
    std::vector<std::uint32_t> m_rows;
    std::array<std::uint32_t, kNumbers + 2> m_rowsBegin{};
    // For each serial up to the largest, the card's place in m_cards, or -1.
    std::vector<std::int32_t> m_cardOfSerial;
    std::array<bool, kNumbers + 1> m_drawn{};
};

} // namespace tombola::game
