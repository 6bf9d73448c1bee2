// SPDX-License-Identifier: GPL-3.0-or-later
// Cards that join a game under way (a print run still going when the game
// began): what they win, against a count made afresh after every draw, and
// what the journal keeps of them.
#include "game/fixtures.h"
#include "game/game.h"
#include "game/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace tombola::game {
namespace {

using test::cardOf;

Winner card(int serial, int row = 0)
{
    return {Winner::Kind::Card, serial, row};
}

constexpr std::array<Prize, 6> kOrder
    = {Prize::Ambo, Prize::Terno, Prize::Quaterna, Prize::Cinquina, Prize::Tombola, Prize::Tombolino};

// The game as the rule for late cards states it, counted afresh from the
// numbers of every holder and the set of numbers out, with no counters and
// no index of rows: a holder that joined late claims, at the next draw,
// the prize in play if one of its rows (or all of it) holds it, and every
// later prize it holds the same way, until it holds less than the prize in
// play; from then on, as every holder, it wins a prize on the draw that
// brings it there.
class Reference
{
public:
    struct Holder
    {
        Winner who;
        std::array<std::vector<int>, 3> rows;
        bool late = false;
        std::array<int, 4> claimFrom{}; // rows, then the whole
        int joinedAt = 0;
        std::array<bool, 3> rowWon{};
    };

    Reference(const std::vector<Card> &cards, GameOptions options) : m_options(options)
    {
        for (const Card &c : cards)
            m_holders.push_back(holderOf(c));
        if (options.boardBlocks)
            for (int b = 1; b <= 6; ++b) {
                Holder h{{Winner::Kind::Block, b, 0}, {}};
                const auto numbers = blockNumbers(b);
                for (int r = 0; r < 3; ++r)
                    h.rows[r].assign(numbers[r].begin(), numbers[r].end());
                m_holders.push_back(h);
            }
        sortHolders();
    }

    void join(const std::vector<Card> &cards)
    {
        for (const Card &c : cards) {
            Holder h = holderOf(c);
            if (!m_draws.empty()) {
                h.late = true;
                h.claimFrom.fill(nextPrize());
                h.joinedAt = static_cast<int>(m_draws.size());
            }
            m_holders.push_back(h);
            m_joins.push_back({static_cast<int>(m_draws.size()), c});
        }
        sortHolders();
    }

    void draw(int number)
    {
        m_before.push_back(*this);
        m_before.back().m_before.clear();
        m_drawn.insert(number);
        m_draws.push_back(number);
        const int p = nextPrize();
        const Prize prize = kOrder[std::size_t(p)];
        const int needed = prizeCount(prize);
        const bool rowPrize = isRowPrize(prize);
        std::vector<Winner> winners;
        std::vector<Winner> filled;
        for (Holder &h : m_holders) {
            std::array<int, 3> on{};
            int total = 0;
            bool here = false;
            for (int r = 0; r < 3; ++r) {
                for (const int n : h.rows[r])
                    on[r] += m_drawn.count(n) > 0 ? 1 : 0;
                total += on[r];
                here = here || std::count(h.rows[r].begin(), h.rows[r].end(), number) > 0;
            }
            if (!h.late) {
                for (int r = 0; r < 3 && rowPrize; ++r)
                    if (std::count(h.rows[r].begin(), h.rows[r].end(), number) > 0 && on[r] == needed
                        && !h.rowWon[r])
                        winners.push_back({h.who.kind, h.who.id, r + 1});
                if (!rowPrize && here && total == 15)
                    winners.push_back({h.who.kind, h.who.id, 0});
                if (rowPrize && m_options.rowWinsOnce && here && total == 15)
                    filled.push_back({h.who.kind, h.who.id, 0});
                continue;
            }
            bool holds = false;
            if (rowPrize) {
                bool claimed = false;
                for (int r = 0; r < 3; ++r) {
                    if (h.rowWon[r] || on[r] < needed)
                        continue;
                    holds = true;
                    if (!claimed && h.claimFrom[r] <= p) {
                        claimed = true;
                        h.claimFrom[r] = p + 1;
                        winners.push_back({h.who.kind, h.who.id, r + 1});
                    }
                }
                if (m_options.rowWinsOnce && total == 15 && h.claimFrom[3] <= p) {
                    h.claimFrom[3] = 6;
                    filled.push_back({h.who.kind, h.who.id, 0});
                }
            } else if (total == 15 && h.claimFrom[3] <= p) {
                h.claimFrom[3] = 6;
                winners.push_back({h.who.kind, h.who.id, 0});
            }
            h.late = holds;
        }
        if (!winners.empty()) {
            m_pending = winners;
            m_pendingPrize = prize;
            m_filled = filled;
        } else if (!filled.empty()) {
            m_pending = filled;
            m_pendingPrize = Prize::Tombola;
        }
    }

    void confirm()
    {
        if (m_options.rowWinsOnce && isRowPrize(m_pendingPrize))
            for (const Winner &w : m_pending)
                holder(w).rowWon[std::size_t(w.row - 1)] = true;
        m_awarded.push_back({m_pendingPrize, static_cast<int>(m_draws.size()), m_pending});
        m_pending.clear();
        if (!m_filled.empty()) {
            m_pending = m_filled;
            m_pendingPrize = Prize::Tombola;
            m_filled.clear();
        }
    }

    void setAside() { m_pending.clear(); }

    // As it stood before the last draw, with the cards that joined since
    // joining again, as if they had joined before it.
    void undo()
    {
        Reference before = m_before.back();
        m_before.pop_back();
        before.m_before = std::move(m_before);
        std::vector<Card> since;
        for (const auto &[at, c] : m_joins)
            if (at == static_cast<int>(m_draws.size()))
                since.push_back(c);
        before.join(since);
        *this = std::move(before);
    }

    const std::vector<Winner> &pending() const { return m_pending; }
    const std::vector<AwardedPrize> &awarded() const { return m_awarded; }

private:
    static Holder holderOf(const Card &c)
    {
        Holder h{card(c.serial), {}};
        for (int r = 0; r < 3; ++r)
            for (const int n : c.cells[r])
                if (n != 0)
                    h.rows[r].push_back(n);
        return h;
    }

    void sortHolders()
    {
        std::stable_sort(m_holders.begin(), m_holders.end(), [](const Holder &x, const Holder &y) {
            return std::pair(x.who.kind, x.who.id) < std::pair(y.who.kind, y.who.id);
        });
    }

    int nextPrize() const { return m_awarded.empty() ? 0 : static_cast<int>(m_awarded.back().prize) + 1; }

    Holder &holder(const Winner &w)
    {
        return *std::find_if(m_holders.begin(), m_holders.end(),
                             [&](const Holder &h) { return h.who.kind == w.kind && h.who.id == w.id; });
    }

    GameOptions m_options;
    std::vector<Holder> m_holders;
    std::set<int> m_drawn;
    std::vector<int> m_draws;
    std::vector<Winner> m_pending;
    std::vector<Winner> m_filled;
    Prize m_pendingPrize = Prize::Ambo;
    std::vector<AwardedPrize> m_awarded;
    std::vector<std::pair<int, Card>> m_joins;
    std::vector<Reference> m_before;
};

// Many games where cards join in batches at random moments, with undos,
// set-asides (without the house rule) and confirmations, against the
// reference after every step; each game is then replayed from its journal.
TEST(LateCardsTest, GamesWithCardsJoiningAgreeWithACountOverEveryRow)
{
    int lateWinners = 0;
    for (std::uint32_t seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Few cards, so that late ones often come holding a prize.
        const std::vector<Card> all = test::printedCards(4, seed);
        const std::size_t first = 2 + random() % 6;
        const std::vector<Card> initial(all.begin(), all.begin() + std::ptrdiff_t(first));
        const GameOptions options{
            .boardBlocks = seed % 3 == 0, .tombolino = seed % 2 == 0, .rowWinsOnce = seed % 5 == 0};
        Game game(initial, options);
        Reference reference(initial, options);
        JournalStart start{options,
                           {"run.csv"},
                           static_cast<int>(initial.size()),
                           cardsFingerprint(initial),
                           "2027-01-04 07:00:00",
                           {}};
        std::vector<JournalEvent> events;
        std::vector<std::vector<Card>> joining;
        std::size_t next = first;

        std::vector<int> order(90);
        for (int i = 0; i < 90; ++i)
            order[std::size_t(i)] = i + 1;
        std::shuffle(order.begin(), order.end(), random);
        std::size_t drawn = 0;
        while (!game.finished() && drawn < order.size()) {
            if (!game.pendingWinners().empty()) {
                if (!options.rowWinsOnce && random() % 4 == 0) {
                    ASSERT_TRUE(game.setAside());
                    reference.setAside();
                    events.push_back({JournalEvent::Kind::SetAside, 0});
                } else {
                    ASSERT_TRUE(game.confirm());
                    reference.confirm();
                    events.push_back({JournalEvent::Kind::Confirm, 0});
                }
                ASSERT_EQ(game.pendingWinners(), reference.pending());
                continue;
            }
            if (next < all.size() && random() % 5 == 0) {
                const std::size_t count = std::min<std::size_t>(all.size() - next, 1 + random() % 6);
                const std::vector<Card> batch(all.begin() + std::ptrdiff_t(next),
                                              all.begin() + std::ptrdiff_t(next + count));
                next += count;
                ASSERT_TRUE(game.addCards(batch));
                reference.join(batch);
                JournalEvent event{JournalEvent::Kind::Cards, 0};
                event.file = "run.csv";
                events.push_back(event);
                joining.push_back(batch);
                continue;
            }
            if (drawn > 0 && random() % 9 == 0) {
                ASSERT_TRUE(game.undo());
                reference.undo();
                events.push_back({JournalEvent::Kind::Undo, 0});
                --drawn;
                ASSERT_EQ(game.pendingWinners(), reference.pending());
                continue;
            }
            const int number = order[drawn++];
            ASSERT_EQ(game.draw(number), std::nullopt);
            reference.draw(number);
            events.push_back({JournalEvent::Kind::Draw, number});
            ASSERT_EQ(game.pendingWinners(), reference.pending()) << "after the draw of " << number;
            for (const Winner &w : game.pendingWinners())
                if (w.kind == Winner::Kind::Card && w.id > all[first - 1].serial)
                    ++lateWinners;
        }
        ASSERT_EQ(game.awarded(), reference.awarded());

        // The journal's lines give the same game back.
        std::string text = journalHeader(start);
        for (const JournalEvent &event : events)
            text += journalLine(event);
        const JournalContents contents = readJournal(text);
        ASSERT_TRUE(contents.problems.empty()) << contents.problems.front().message;
        ASSERT_EQ(contents.events, events);
        EXPECT_EQ(replay(contents.start, initial, contents.events, joining), game);
    }
    // The games above do meet late cards that win.
    EXPECT_GT(lateWinners, 30);
}

// Cards for the crafted cases: they share no number; B joins late.
const Card kCardA = cardOf(1, {{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}});
const Card kCardB = cardOf(2, {{4, 13, 23, 33, 43}, {5, 14, 24, 34, 44}, {6, 15, 25, 35, 45}});

struct LateCase
{
    const char *what;
    std::vector<int> before; // drawn, each prize confirmed, before B joins
    std::vector<int> after; // drawn after B joins, each prize confirmed
    // What each draw after leaves pending.
    std::vector<std::vector<Winner>> pending;
};

TEST(LateCardsTest, WhatALateCardWins)
{
    const GameOptions options{.boardBlocks = false, .tombolino = false};
    const LateCase cases[] = {
        {"a late card holding the ambo in play wins it at the next draw, whatever is drawn",
         {4, 13, 90},
         {89, 88},
         {{card(2, 1)}, {}}},
        {"a late card holding a quaterna claims ambo, terno and quaterna at the next draws",
         {4, 13, 23, 33, 90},
         {89, 88, 87, 86},
         {{card(2, 1)}, {card(2, 1)}, {card(2, 1)}, {}}},
        {"a prize confirmed before a card joins stays: the late card plays for the next",
         {1, 10, 4, 13},
         {89, 23},
         {{}, {card(2, 1)}}},
        {"a late card's own draw and an old card's share the prize", {4, 13, 90}, {1}, {{card(2, 1)}}},
        {"a late card that holds less than the prize in play plays as any other",
         {4, 90},
         {89, 13},
         {{}, {card(2, 1)}}},
    };
    for (const LateCase &c : cases) {
        SCOPED_TRACE(c.what);
        Game game({kCardA}, options);
        for (const int n : c.before) {
            ASSERT_EQ(game.draw(n), std::nullopt);
            game.confirm();
        }
        ASSERT_TRUE(game.addCards({kCardB}));
        ASSERT_EQ(game.check(2)->drawnOnCard,
                  static_cast<int>(std::count_if(c.before.begin(), c.before.end(), [](int n) {
                      return std::set{4, 13, 23, 33, 43}.count(n) > 0;
                  })));
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            ASSERT_EQ(game.draw(c.after[i]), std::nullopt);
            EXPECT_EQ(game.pendingWinners(), c.pending[i]) << "after " << c.after[i];
            game.confirm();
        }
    }
}

TEST(LateCardsTest, AFullLateCardWinsTheTombolaAndCardsJoinOnlyBetweenDraws)
{
    Game game({kCardA}, {.boardBlocks = false, .tombolino = true});
    // A's ambo, then all of B out while B is not yet in play.
    for (const int n : {1, 10}) {
        ASSERT_EQ(game.draw(n), std::nullopt);
    }
    EXPECT_FALSE(game.addCards({kCardB})) << "a prize waits";
    EXPECT_EQ(game.cards().size(), 1u);
    game.confirm();
    for (const int n : {4, 13, 23, 33, 43, 5, 14, 24, 34, 44, 6, 15, 25, 35, 45}) {
        ASSERT_EQ(game.draw(n), std::nullopt);
        game.confirm();
    }
    // B joins full while the terno is in play: it claims each prize as it
    // comes, without the house rule, the tombola included.
    ASSERT_TRUE(game.addCards({kCardB}));
    ASSERT_EQ(game.draw(90), std::nullopt);
    EXPECT_EQ(game.pendingWinners(), std::vector{card(2, 1)});
    EXPECT_EQ(game.currentPrize(), Prize::Terno);
    game.confirm();
    ASSERT_EQ(game.draw(89), std::nullopt);
    EXPECT_EQ(game.currentPrize(), Prize::Quaterna);
    game.confirm();
    ASSERT_EQ(game.draw(88), std::nullopt);
    game.confirm();
    ASSERT_EQ(game.draw(87), std::nullopt);
    EXPECT_EQ(game.currentPrize(), Prize::Tombola);
    EXPECT_EQ(game.pendingWinners(), std::vector{card(2)});
    game.confirm();
    // Having won the tombola it does not win the tombolino.
    ASSERT_EQ(game.draw(86), std::nullopt);
    EXPECT_TRUE(game.pendingWinners().empty());

    EXPECT_THROW(game.addCards({kCardA}), std::invalid_argument);
    EXPECT_THROW(game.addCards({cardOf(3, {{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}}),
                                cardOf(3, {{1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 12, 22, 32, 42}})}),
                 std::invalid_argument);
    EXPECT_EQ(game.cards().size(), 2u);
}

TEST(LateCardsTest, TheJournalLineOfCardsJoining)
{
    JournalEvent event{JournalEvent::Kind::Cards, 0};
    event.file = "/sera/registro;1.csv";
    event.extent = {1234, 0xdeadbeef};
    const std::string line = journalLine(event);
    EXPECT_EQ(line.substr(0, line.find(";#")), "registro;1234;deadbeef;/sera/registro%3B1.csv");
    JournalStart start{{}, {"a.csv"}, 1, cardsFingerprint({kCardA}), "2027-01-04 07:00:00", {}};
    const JournalContents contents
        = readJournal(journalHeader(start) + journalLine({JournalEvent::Kind::Draw, 1}) + line
                      + journalLine({JournalEvent::Kind::Draw, 2}));
    ASSERT_TRUE(contents.problems.empty());
    ASSERT_EQ(contents.events.size(), 3u);
    EXPECT_EQ(contents.events[1], event);
    // Replayed without the cards that joined, the game is refused, not
    // played with fewer cards.
    EXPECT_THROW(replay(contents.start, {kCardA}, contents.events), std::invalid_argument);
    EXPECT_EQ(replay(contents.start, {kCardA}, contents.events, {{kCardB}}).cards().size(), 2u);
    // A confirmation cannot follow cards joining: they join when nothing waits.
    const JournalContents confirmed
        = readJournal(journalHeader(start) + journalLine({JournalEvent::Kind::Draw, 1}) + line
                      + journalLine({JournalEvent::Kind::Confirm, 0}));
    EXPECT_EQ(confirmed.events.size(), 2u);
    EXPECT_EQ(confirmed.problems.size(), 1u);
}

} // namespace
} // namespace tombola::game
