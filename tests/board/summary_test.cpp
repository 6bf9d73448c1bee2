// SPDX-License-Identifier: GPL-3.0-or-later
// The game's summary as plain lines: every prize with its number, place in
// the draw, winners and amounts; the prizes not awarded and their share.
#include "board/summary.h"

#include "game/fixtures.h"

#include <gtest/gtest.h>

namespace tombola::board {
namespace {

using test::cardOf;
using Kind = SummaryLine::Kind;

// 12 gives both cards their ambo on row 1, 23 card 7 its terno.
const std::vector<game::Card> kCards = {
    cardOf(7, {{1, 12, 23, 34, 45}, {6, 17, 28, 39, 50}, {9, 60, 71, 82, 55}}),
    cardOf(9, {{1, 12, 27, 38, 49}, {2, 13, 24, 35, 46}, {70, 81, 63, 54, 5}}),
};
// Handed in without a closing full stop: the summary is expected to add it, so the first test
// compares against this text plus the stop.
const QString kCardsText
    = QStringLiteral("Registro: stampa del 2026-12-18 — 2 cartelle e i blocchi del tabellone");

// Confirms after each draw, whether or not it won anything, so no prize is left waiting when the
// next number comes. The check is EXPECT because gtest's ASSERT macros need a function returning
// void: a refused draw is reported with its number and the play goes on.
game::Game played(const game::GameOptions &options, std::initializer_list<int> draws)
{
    game::Game game(kCards, options);
    for (const int n : draws) {
        EXPECT_EQ(game.draw(n), std::nullopt) << n;
        game.confirm();
    }
    return game;
}

TEST(Summary, EveryPrizeWithItsNumberWinnersAndAmounts)
{
    const game::GameOptions options{
        .boardBlocks = true, .tombolino = false, .rowWinsOnce = false, .blocksInPlay = 1};
    // 80 is on neither card and only moves the count, so the ambo falls on the third draw and the
    // terno on the fourth. Nobody gets further, which leaves three prizes unawarded.
    const game::Game game = played(options, {80, 1, 12, 23});
    // Two cards and one block at 1,30 €: a pot of 3,90 €.
    const game::MoneySettings money{130, 2, 1, {5, 10, 20, 25, 40}, std::nullopt};
    const std::vector<SummaryLine> lines
        = gameSummary({game, money, QStringLiteral("2026-12-18 21:05:33"), kCardsText});
    // Amounts are whole cents. Of 390, 5% is 19.5 and counts as 19, 25% is 97.5 and counts as 97,
    // and 10% and 20% give 39 and 78. The tombola takes the remainder, 390 - 233 = 157, one cent
    // more than its 40%. The ambo's 19 is split 10 and 9, the odd cent going to the first winner.
    const std::vector<SummaryLine> expected = {
        {Kind::Title, QStringLiteral("Riepilogo della partita")},
        {Kind::Fact, QStringLiteral("Partita del 18/12/2026, cominciata alle 21:05.")},
        {Kind::Fact, QStringLiteral("Non ancora finita: 4 numeri estratti.")},
        {Kind::Fact, kCardsText + QLatin1Char('.')},
        {Kind::Fact, QStringLiteral("Blocchi del tabellone venduti, i soli in gioco: dal 1 al 1.")},
        {Kind::Fact, QStringLiteral("Numeri estratti (4), in ordine: 80, 1, 12, 23.")},
        {Kind::Fact,
         QStringLiteral("Montepremi: 3,90 €, da 2 cartelle e 1 blocco del tabellone a 1,30 € l'una.")},
        {Kind::Fact, QStringLiteral("Quote: ambo 5%, terno 10%, quaterna 20%, cinquina 25%, tombola 40%.")},
        {Kind::Prize, QStringLiteral("Ambo — il 12, 3° estratto — 0,19 €")},
        {Kind::Winner, QStringLiteral("Cartella 7, riga 1 — 0,10 €")},
        {Kind::Winner, QStringLiteral("Cartella 9, riga 1 — 0,09 €")},
        {Kind::Prize, QStringLiteral("Terno — il 23, 4° estratto — 0,39 €")},
        {Kind::Winner, QStringLiteral("Cartella 7, riga 1 — 0,39 €")},
        {Kind::Prize, QStringLiteral("Quaterna — non assegnata: la sua quota di 0,78 € resta da assegnare")},
        {Kind::Prize, QStringLiteral("Cinquina — non assegnata: la sua quota di 0,97 € resta da assegnare")},
        {Kind::Prize, QStringLiteral("Tombola — non assegnata: la sua quota di 1,57 € resta da assegnare")},
        {Kind::Note, QStringLiteral("Premi assegnati: 0,58 €; non assegnati: 3,32 €.")},
    };
    // At least one more line must follow those expected, and a shorter result has to stop here,
    // before the loop indexes past its end.
    ASSERT_GE(lines.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i << ": " << lines[i].text.toStdString();
    // The rule of the cents, last.
    EXPECT_EQ(lines.back().kind, Kind::Note);
    EXPECT_TRUE(lines.back().text.contains(QStringLiteral("centesimi")));
}

// Without money no amount is named; the house rule, a prize set aside and
// the end of the game are.
TEST(Summary, TheRuleASetAsideAndTheEndWithoutMoney)
{
    game::Game game(kCards, {.boardBlocks = false, .tombolino = true, .rowWinsOnce = true});
    // No confirm() after the 12: setAside() has to find the ambo still waiting for its answer.
    ASSERT_EQ(game.draw(1), std::nullopt);
    ASSERT_EQ(game.draw(12), std::nullopt);
    ASSERT_TRUE(game.setAside());
    // "x" cannot be read as a date, so the summary is expected to show it as it stands.
    const std::vector<SummaryLine> lines = gameSummary({game, std::nullopt, QStringLiteral("x"), kCardsText});
    auto has = [&lines](Kind kind, const QString &text) {
        return std::find(lines.begin(), lines.end(), SummaryLine{kind, text}) != lines.end();
    };
    EXPECT_TRUE(has(Kind::Fact, QStringLiteral("Partita cominciata: x.")));
    EXPECT_TRUE(
        has(Kind::Fact,
            QStringLiteral("Regola della casa: una riga che ha vinto non vince un premio successivo.")));
    EXPECT_TRUE(has(Kind::Prize, QStringLiteral("Ambo — non assegnato")));
    EXPECT_TRUE(has(Kind::Winner,
                    QStringLiteral("Cartella 7, riga 1 — accantonata al 2° estratto: nessuno la reclamava")));
    EXPECT_TRUE(has(Kind::Prize, QStringLiteral("Tombolino — non assegnato")));
    for (const SummaryLine &line : lines)
        EXPECT_FALSE(line.text.contains(QStringLiteral("€"))) << line.text.toStdString();

    // Played to the tombola, and with no card at all to the 90th number.
    game::Game whole(kCards, {.boardBlocks = false});
    // Numbers come out in order, so the number drawn is also its place in the draw. Card 9 is full
    // at 81 and card 7 at 82, well before the numbers run out.
    for (int n = 1; !whole.finished(); ++n) {
        ASSERT_EQ(whole.draw(n), std::nullopt);
        whole.confirm();
    }
    EXPECT_EQ(gameSummary({whole, std::nullopt, QStringLiteral("x"), kCardsText})[2].text,
              QStringLiteral("Finita con la tombola al %1° estratto.").arg(whole.awarded().back().draw));
    // With no cards and no blocks nothing can be won, so the draws need no confirm() and only the
    // 90th number ends the game.
    game::Game none({}, {.boardBlocks = false});
    for (int n = 1; n <= 90; ++n)
        ASSERT_EQ(none.draw(n), std::nullopt);
    EXPECT_EQ(gameSummary({none, std::nullopt, QStringLiteral("x"), kCardsText})[2].text,
              QStringLiteral("Finita: estratti tutti i 90 numeri."));
    // The seconds are dropped, and the space and the colon become an underscore and a hyphen.
    EXPECT_EQ(summaryFileName(QStringLiteral("2026-12-18 21:05:33")),
              QStringLiteral("riepilogo-2026-12-18_21-05.pdf"));
}

} // namespace
} // namespace tombola::board
