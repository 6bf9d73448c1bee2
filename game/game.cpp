// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tombola::game {

namespace {

// Indexed with what nextPrize() returns. The order must match the enum values, because nextPrize()
// adds one to the value of the last prize awarded.
constexpr std::array<Prize, 6> kPrizeOrder
    = {Prize::Ambo, Prize::Terno, Prize::Quaterna, Prize::Cinquina, Prize::Tombola, Prize::Tombolino};

} // namespace

std::string_view prizeName(Prize prize)
{
    switch (prize) {
    case Prize::Ambo: return "ambo";
    case Prize::Terno: return "terno";
    case Prize::Quaterna: return "quaterna";
    case Prize::Cinquina: return "cinquina";
    case Prize::Tombola: return "tombola";
    case Prize::Tombolino: return "tombolino";
    }
    return {};
}

bool isRowPrize(Prize prize)
{
    // Leans on the enum order, where the four row prizes stand before Tombola.
    return prize < Prize::Tombola;
}

int prizeCount(Prize prize)
{
    // Ambo has value 0 and needs 2 numbers, cinquina has value 3 and needs 5.
    return isRowPrize(prize) ? static_cast<int>(prize) + 2 : kNumbersPerCard;
}

std::optional<Prize> rowPrizeFor(int drawnOnRow)
{
    // The reverse of prizeCount(): 5 drawn numbers give value 3, the cinquina. Counts of 0 and 1
    // must leave here, since the subtraction would go below zero.
    if (drawnOnRow < 2 || drawnOnRow > kNumbersPerRow)
        return std::nullopt;
    return static_cast<Prize>(drawnOnRow - 2);
}

std::array<std::array<int, kNumbersPerRow>, kCardRows> blockNumbers(int block)
{
    if (block < 1 || block > kBlocks)
        throw std::out_of_range("block outside 1..6");
    // Blocks stand two by two on the board's nine rows of ten.
    const int first = 30 * ((block - 1) / 2) + 5 * ((block - 1) % 2) + 1;
    // For block 4, first is 30 * 1 + 5 * 1 + 1 = 36, so its rows begin at 36, 46 and 56.
    std::array<std::array<int, kNumbersPerRow>, kCardRows> numbers{};
    for (int r = 0; r < kCardRows; ++r)
        for (int c = 0; c < kNumbersPerRow; ++c)
            numbers[r][c] = first + 10 * r + c;
    return numbers;
}

int blockOf(int number)
{
    if (number < 1 || number > kNumbers)
        throw std::out_of_range("number outside 1..90");
    // Both indexes count from zero. 47 has board row 4 and column 6, which gives 2 * 1 + 1 + 1,
    // block 4.
    const int boardRow = (number - 1) / 10;
    const int boardColumn = (number - 1) % 10;
    return 2 * (boardRow / 3) + boardColumn / 5 + 1;
}

int blockRowOf(int number)
{
    if (number < 1 || number > kNumbers)
        throw std::out_of_range("number outside 1..90");
    // The row within the block repeats after three board rows: 47 is on board row 4, and 4 % 3 + 1
    // is row 2.
    return (number - 1) / 10 % 3 + 1;
}

Game::Game(std::vector<Card> cards, GameOptions options) : m_cards(std::move(cards)), m_options(options)
{
    // Starting at -1 gives a game without cards an empty serial table.
    int largestSerial = -1;
    for (const Card &card : m_cards) {
        // This test must come before the serial is used: it keeps the serial within 1..kMaxSerial,
        // fit to size and index m_cardOfSerial.
        if (const std::string problem = cardProblem(card); !problem.empty())
            throw std::invalid_argument("cartella " + std::to_string(card.serial) + ": " + problem);
        largestSerial = std::max(largestSerial, card.serial);
    }
    m_cardOfSerial.assign(static_cast<std::size_t>(largestSerial + 1), -1);
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const Card &card = m_cards[i];
        // A place already filled in means an earlier card has the same serial.
        if (m_cardOfSerial[card.serial] >= 0)
            throw std::invalid_argument("la cartella " + std::to_string(card.serial) + " compare due volte");
        m_cardOfSerial[card.serial] = static_cast<std::int32_t>(i);
    }

    if (m_options.blocksInPlay < 0 || m_options.blocksInPlay > kBlocks)
        throw std::invalid_argument("blocchi del tabellone in gioco fuori dai limiti");
    // With no blocks in play the limit is 0, and the tests blockOf(n) <= blocks below let no
    // number through.
    const int blocks = m_options.boardBlocks ? m_options.blocksInPlay : 0;
    const std::size_t owners = m_cards.size() + static_cast<std::size_t>(blocks);
    m_rowCounts.assign(owners * kCardRows, 0);
    m_ownerCounts.assign(owners, 0);
    m_rowWon.assign(owners * kCardRows, 0);

    // Each number stands on one row of a card with it and on one row of its
    // block: count them, then fill every number's stretch in one pass.
    std::array<std::uint32_t, kNumbers + 2> count{};
    for (const Card &card : m_cards)
        for (const auto &row : card.cells)
            for (const std::uint8_t n : row)
                if (n != 0)
                    ++count[n];
    for (int n = 1; n <= kNumbers; ++n)
        if (blockOf(n) <= blocks)
            ++count[n];
    // Running sums turn the counts into starts. If 1 stands on three rows and 2 on two, the starts
    // for 1, 2 and 3 are 0, 3 and 5. The extra last entry closes the stretch of 90.
    for (int n = 1; n <= kNumbers + 1; ++n)
        m_rowsBegin[n] = m_rowsBegin[n - 1] + count[n - 1];
    m_rows.resize(m_rowsBegin[kNumbers + 1]);

    // The next free place in each number's stretch; m_rowsBegin itself must stay as it is for
    // draw() and undo().
    std::array<std::uint32_t, kNumbers + 1> next{};
    for (int n = 0; n <= kNumbers; ++n)
        next[n] = m_rowsBegin[n];
    // Walking by serial instead of by place in m_cards is what puts each stretch in ascending
    // serial order.
    for (const std::int32_t place : m_cardOfSerial) {
        if (place < 0)
            continue;
        const Card &card = m_cards[place];
        // A row index packs owner and row: the second row of the card at place 2 is 2 * 3 + 1 = 7.
        // draw() gets them back as 7 / 3 and 7 % 3.
        for (int r = 0; r < kCardRows; ++r)
            for (const std::uint8_t n : card.cells[r])
                if (n != 0)
                    m_rows[next[n]++] = static_cast<std::uint32_t>(place) * kCardRows + r;
    }
    // Blocks take the owner numbers after the cards and are entered last, so they follow the cards
    // among the winners.
    const auto firstBlock = static_cast<std::uint32_t>(m_cards.size());
    for (int n = 1; n <= kNumbers; ++n)
        if (blockOf(n) <= blocks)
            m_rows[next[n]++] = (firstBlock + blockOf(n) - 1) * kCardRows + blockRowOf(n) - 1;
}

const GameOptions &Game::options() const
{
    return m_options;
}

const std::vector<Card> &Game::cards() const
{
    return m_cards;
}

std::size_t Game::nextPrize() const
{
    // With prizes passed over, the size of m_awarded would give the wrong place, so this counts on
    // from the last prize awarded.
    return m_awarded.empty() ? 0 : static_cast<std::size_t>(m_awarded.back().prize) + 1;
}

Prize Game::lastPrize() const
{
    return m_options.tombolino ? Prize::Tombolino : Prize::Tombola;
}

std::uint32_t Game::ownerOf(const Winner &winner) const
{
    if (winner.kind == Winner::Kind::Card)
        return static_cast<std::uint32_t>(m_cardOfSerial[static_cast<std::size_t>(winner.id)]);
    return static_cast<std::uint32_t>(m_cards.size()) + static_cast<std::uint32_t>(winner.id) - 1;
}

std::uint32_t Game::rowOf(const Winner &winner) const
{
    // Packs the index as the constructor does. It holds only for a row prize: a tombola's row 0
    // would give the row before the owner's first.
    return ownerOf(winner) * kCardRows + static_cast<std::uint32_t>(winner.row) - 1;
}

void Game::pendFilled()
{
    // Row 0 marks a win by the whole card. The owners were collected in the order of m_rows, so
    // the winners stay sorted.
    m_pendingPrize = Prize::Tombola;
    for (const std::uint32_t owner : m_filled)
        m_pending.push_back(winnerOf(owner, 0));
    m_filled.clear();
}

Winner Game::winnerOf(std::uint32_t owner, int row) const
{
    if (owner < m_cards.size())
        return {Winner::Kind::Card, m_cards[owner].serial, row};
    return {Winner::Kind::Block, static_cast<int>(owner - m_cards.size()) + 1, row};
}

std::optional<DrawRefusal> Game::refusal(int number) const
{
    // Must come first, as it guards the index into m_drawn below.
    if (number < 1 || number > kNumbers)
        return DrawRefusal::OutOfRange;
    if (finished())
        return DrawRefusal::GameOver;
    if (!m_pending.empty())
        return DrawRefusal::AwaitingConfirmation;
    if (m_drawn[number])
        return DrawRefusal::AlreadyDrawn;
    return std::nullopt;
}

std::optional<DrawRefusal> Game::draw(int number)
{
    if (const std::optional<DrawRefusal> refused = refusal(number))
        return refused;

    m_drawn[number] = true;
    m_draws.push_back(number);

    // No row that may still win holds more drawn numbers than the prize
    // being played asks for less one, but those set aside, which hold more;
    // a draw adds at most one to each: the rows this number brings to the
    // count are exactly the winners. Without the house rule no card fills
    // while a row prize is in play: its rows would have won the cinquina
    // before.
    const Prize prize = kPrizeOrder[nextPrize()];
    const bool rowPrize = isRowPrize(prize);
    const int needed = prizeCount(prize);
    const bool watchFills = rowPrize && m_options.rowWinsOnce;
    for (std::uint32_t i = m_rowsBegin[number]; i < m_rowsBegin[number + 1]; ++i) {
        const std::uint32_t row = m_rows[i];
        const std::uint32_t owner = row / kCardRows;
        // Both counts go up whatever the prize in play, so that undo() can take them back without
        // knowing it.
        const int onRow = ++m_rowCounts[row];
        const int onOwner = ++m_ownerCounts[owner];
        // Equality, not at least: a row set aside at this count has more after its next number and
        // does not come up again.
        if (rowPrize ? onRow == needed && m_rowWon[row] == 0 : onOwner == needed)
            m_pending.push_back(winnerOf(owner, rowPrize ? static_cast<int>(row % kCardRows) + 1 : 0));
        if (watchFills && onOwner == kNumbersPerCard)
            m_filled.push_back(owner);
    }
    // When the same draw wins the row prize and fills a card, the row prize goes first and
    // m_filled waits for confirm().
    if (!m_pending.empty())
        m_pendingPrize = prize;
    else if (!m_filled.empty())
        pendFilled();
    return std::nullopt;
}

bool Game::undo()
{
    if (m_draws.empty())
        return false;
    const int number = m_draws.back();
    // The same stretch draw() walked, so each count loses exactly what that draw added.
    for (std::uint32_t i = m_rowsBegin[number]; i < m_rowsBegin[number + 1]; ++i) {
        const std::uint32_t row = m_rows[i];
        --m_rowCounts[row];
        --m_ownerCounts[row / kCardRows];
    }
    // A row prize and the tombola after it may both have come on this draw.
    while (!m_awarded.empty() && m_awarded.back().draw == static_cast<int>(m_draws.size())) {
        // Reopens the rows to later prizes. It needs the winners, so it comes before the award is
        // dropped.
        if (isRowPrize(m_awarded.back().prize))
            for (const Winner &winner : m_awarded.back().winners)
                m_rowWon[rowOf(winner)] = 0;
        m_awarded.pop_back();
    }
    if (!m_setAsides.empty() && m_setAsides.back().draw == static_cast<int>(m_draws.size()))
        m_setAsides.pop_back();
    // Only now may the draw go: the comparisons above need its number, which is the size of
    // m_draws.
    m_draws.pop_back();
    m_drawn[number] = false;
    // draw() refuses while winners are pending, so nothing was pending before the undone draw and
    // empty is the state to return to.
    m_pending.clear();
    m_pendingPrize = Prize::Ambo;
    m_filled.clear();
    return true;
}

const std::vector<Winner> &Game::pendingWinners() const
{
    return m_pending;
}

std::optional<Prize> Game::currentPrize() const
{
    // Also keeps the lookup below in bounds: after a tombolino nextPrize() is 6, one past the end
    // of kPrizeOrder.
    if (finished())
        return std::nullopt;
    return m_pending.empty() ? kPrizeOrder[nextPrize()] : m_pendingPrize;
}

bool Game::confirm()
{
    if (m_pending.empty())
        return false;
    // The rows must be marked before the winners are moved away below.
    if (m_options.rowWinsOnce && isRowPrize(m_pendingPrize))
        for (const Winner &winner : m_pending)
            m_rowWon[rowOf(winner)] = 1;
    m_awarded.push_back({m_pendingPrize, static_cast<int>(m_draws.size()), std::move(m_pending)});
    // A moved-from vector has no guaranteed content, and an empty one is what tells that nothing
    // is pending.
    m_pending.clear();
    m_pendingPrize = Prize::Ambo;
    // If a draw won the terno and filled a card, the first confirmation records the terno and
    // leaves the tombola pending for a second one.
    if (!m_filled.empty())
        pendFilled();
    return true;
}

std::vector<Prize> Game::passedOver() const
{
    std::vector<Prize> passed;
    std::size_t awarded = 0;
    // Awards are in playing order, so one pass matches them up. With ambo, terno and tombola
    // awarded, quaterna and cinquina find no match and are returned.
    for (std::size_t i = 0; i < nextPrize(); ++i) {
        if (awarded < m_awarded.size() && m_awarded[awarded].prize == kPrizeOrder[i])
            ++awarded;
        else
            passed.push_back(kPrizeOrder[i]);
    }
    return passed;
}

bool Game::setAside()
{
    if (m_pending.empty())
        return false;
    // m_awarded is left alone, so nextPrize() still gives the same prize.
    m_setAsides.push_back({m_pendingPrize, static_cast<int>(m_draws.size()), std::move(m_pending)});
    m_pending.clear();
    return true;
}

const std::vector<AwardedPrize> &Game::setAsides() const
{
    return m_setAsides;
}

bool Game::finished() const
{
    // Pending winners keep the game open even after the ninetieth number, so that a win on it can
    // still be confirmed.
    return m_pending.empty()
        && ((!m_awarded.empty() && m_awarded.back().prize == lastPrize()) || m_draws.size() == kNumbers);
}

const std::vector<int> &Game::draws() const
{
    return m_draws;
}

bool Game::isDrawn(int number) const
{
    return number >= 1 && number <= kNumbers && m_drawn[number];
}

const std::vector<AwardedPrize> &Game::awarded() const
{
    return m_awarded;
}

std::optional<CardCheck> Game::check(int serial) const
{
    // Serials between those in the game have place -1 and are turned away like those past the
    // table's end.
    if (serial < 0 || serial >= static_cast<int>(m_cardOfSerial.size()) || m_cardOfSerial[serial] < 0)
        return std::nullopt;
    CardCheck result;
    result.card = m_cards[m_cardOfSerial[serial]];
    for (int r = 0; r < kCardRows; ++r) {
        for (int c = 0; c < kCardColumns; ++c) {
            const int n = result.card.cells[r][c];
            result.drawn[r][c] = n != 0 && m_drawn[n];
            result.drawnOnRow[r] += result.drawn[r][c] ? 1 : 0;
        }
        result.drawnOnCard += result.drawnOnRow[r];
        // Rates the count alone: a row that has already won under rowWinsOnce still shows its best
        // prize here.
        result.rowBest[r] = rowPrizeFor(result.drawnOnRow[r]);
    }
    return result;
}

} // namespace tombola::game
