// SPDX-License-Identifier: GPL-3.0-or-later
// What the board writes and says.
#include "board/texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace tombola::board {
namespace {

using game::Prize;
using game::Winner;

TEST(BoardTexts, NumbersInItalianWords)
{
    // Picked for the spelling rules: the tens lose their last vowel before uno and otto (ventuno,
    // ventotto) but keep it elsewhere (quarantasette), and a final tre takes an accent in
    // compounds (ventitré) but not alone. The teens follow no such pattern.
    const std::pair<int, const char *> cases[] = {
        {1, "uno"},         {3, "tre"},        {10, "dieci"},      {11, "undici"},        {17, "diciassette"},
        {19, "diciannove"}, {20, "venti"},     {21, "ventuno"},    {23, "ventitré"},      {28, "ventotto"},
        {33, "trentatré"},  {38, "trentotto"}, {41, "quarantuno"}, {47, "quarantasette"}, {68, "sessantotto"},
        {71, "settantuno"}, {81, "ottantuno"}, {88, "ottantotto"}, {89, "ottantanove"},   {90, "novanta"},
    };
    for (const auto &[number, words] : cases)
        EXPECT_EQ(numberInWords(number), QString::fromUtf8(words)) << number;
    // Just outside 1 to 90 on either side the result is empty text. The comparison does not tell a
    // null QString from an empty one.
    EXPECT_EQ(numberInWords(0), QString());
    EXPECT_EQ(numberInWords(91), QString());
}

TEST(BoardTexts, CallsWithAndWithoutTheMeaning)
{
    EXPECT_EQ(callText(33, false), QStringLiteral("Trentatré."));
    // The number comes first as a sentence of its own, with the meaning after it. Only one word of
    // the meaning is looked for, in either case, so the rest of its wording can change without
    // breaking this test.
    const QString withMeaning = callText(90, true);
    EXPECT_TRUE(withMeaning.startsWith(QStringLiteral("Novanta. "))) << withMeaning.toStdString();
    EXPECT_TRUE(withMeaning.contains(QStringLiteral("paura"), Qt::CaseInsensitive))
        << withMeaning.toStdString();
}

TEST(BoardTexts, ArticlesBeforeNumbersAndPrizes)
{
    // The article follows the sound of the number read aloud, not its digits: otto, undici and
    // ottantatré begin with a vowel and take l', the others il. 18 contains an 8 but is read
    // diciotto, hence "del 18" below.
    EXPECT_EQ(numberWithArticle(47), QStringLiteral("il 47"));
    EXPECT_EQ(numberWithArticle(8), QStringLiteral("l'8"));
    EXPECT_EQ(numberWithArticle(11), QStringLiteral("l'11"));
    EXPECT_EQ(numberWithArticle(83), QStringLiteral("l'83"));
    EXPECT_EQ(numberWithArticle(90), QStringLiteral("il 90"));
    EXPECT_EQ(ofNumber(1), QStringLiteral("dell'1"));
    EXPECT_EQ(ofNumber(18), QStringLiteral("del 18"));
    // Prizes differ in gender as well as in first letter, so all three articles occur: l'ambo, il
    // terno, la cinquina.
    EXPECT_EQ(playingForText(Prize::Ambo), QStringLiteral("Si gioca per: l'ambo"));
    EXPECT_EQ(playingForText(Prize::Terno), QStringLiteral("Si gioca per: il terno"));
    EXPECT_EQ(playingForText(Prize::Cinquina), QStringLiteral("Si gioca per: la cinquina"));
    EXPECT_EQ(playingForText(Prize::Tombolino), QStringLiteral("Si gioca per: il tombolino"));
    EXPECT_EQ(drawnCountText(23), QStringLiteral("Estratti: 23 su 90"));
}

TEST(BoardTexts, WinnersAsTheHostReadsThemOut)
{
    // A winner is its kind, its number and its row. They are listed in the order given, each with
    // its own row.
    EXPECT_EQ(winnersText(Prize::Cinquina, {{Winner::Kind::Card, 17, 2}, {Winner::Kind::Card, 203, 1}}),
              QStringLiteral("Cinquina! Cartella 17, riga 2 — Cartella 203, riga 1"));
    // The tombola is won by a whole card or block, not by a row: the row is 0 and no "riga" is
    // written.
    EXPECT_EQ(winnersText(Prize::Tombola, {{Winner::Kind::Block, 3, 0}}),
              QStringLiteral("Tombola! Tabellone, blocco 3"));
    EXPECT_EQ(winnersText(Prize::Ambo, {{Winner::Kind::Block, 6, 3}}),
              QStringLiteral("Ambo! Tabellone, blocco 6, riga 3"));
    // With a limit of 3, the first three of the 500 are named and the other 500 - 3 = 497 only
    // counted.
    std::vector<Winner> many;
    for (int serial = 1; serial <= 500; ++serial)
        many.push_back({Winner::Kind::Card, serial, 1});
    const QString text = winnersText(Prize::Ambo, many, 3);
    EXPECT_EQ(
        text,
        QStringLiteral("Ambo! Cartella 1, riga 1 — Cartella 2, riga 1 — Cartella 3, riga 1 — e altri 497"));
    // Four winners against a limit of 3 leave exactly one over, which needs the singular wording
    // instead of "altri 1".
    many.resize(4);
    EXPECT_TRUE(winnersText(Prize::Ambo, many, 3).endsWith(QStringLiteral("— e un altro")));
}

// The announcement's texts: one winner never broken across lines, the rest
// counted as cards, or as winners when blocks of the board are among them.
TEST(BoardTexts, TheAnnouncementOfAPrize)
{
    EXPECT_EQ(announcementHeadline(Prize::Cinquina), QStringLiteral("CINQUINA!"));
    EXPECT_EQ(announcementHeadline(Prize::Tombolino), QStringLiteral("TOMBOLINO!"));
    const QString nbsp(QChar::Nbsp);
    // Each gap in the label must be a no-break space, including the one after the comma, because a
    // single ordinary space would let the label wrap there.
    EXPECT_EQ(winnerLabel({Winner::Kind::Card, 286, 3}),
              QStringLiteral("Cartella") + nbsp + QStringLiteral("286,") + nbsp + QStringLiteral("riga")
                  + nbsp + QStringLiteral("3"));
    EXPECT_FALSE(winnerLabel({Winner::Kind::Block, 6, 3}).contains(QLatin1Char(' ')));
    // The wording turns on two things: one or several left over, and feminine "cartelle" when all
    // are cards or masculine "vincitori" otherwise.
    struct Case
    {
        int rest;
        bool onlyCards;
        const char *text;
    };
    const Case cases[] = {{1, true, "e un'altra cartella"},
                          {5, true, "e altre 5 cartelle"},
                          {1, false, "e un altro vincitore"},
                          {22, false, "e altri 22 vincitori"}};
    for (const Case &c : cases)
        EXPECT_EQ(moreWinnersText(c.rest, c.onlyCards), QString::fromUtf8(c.text)) << c.rest;
    // The prize is named twice, with its article both times; a feminine prize is tried too, so a
    // fixed "il" or "l'" would show.
    EXPECT_EQ(setAsideStatus(Prize::Ambo),
              QStringLiteral("Nessuno reclama l'ambo: si gioca ancora per l'ambo."));
    EXPECT_EQ(setAsideStatus(Prize::Cinquina),
              QStringLiteral("Nessuno reclama la cinquina: si gioca ancora per la cinquina."));
}

TEST(BoardTexts, ThePrizesInTheGamesRecord)
{
    // Takes its text by value because replace() changes the string in place. Only the winners'
    // labels go through it: the separators and the ending keep their ordinary spaces, where the
    // line may break.
    auto unbroken = [](QString text) { return text.replace(QLatin1Char(' '), QChar(QChar::Nbsp)); };
    // The 2 inside the prize is its place in the draw; the 12 passed beside it is the number drawn
    // then.
    EXPECT_EQ(recordEntryText({Prize::Ambo, 2, {{Winner::Kind::Card, 7, 1}, {Winner::Kind::Card, 9, 1}}}, 12),
              QStringLiteral("Ambo: ") + unbroken(QStringLiteral("Cartella 7, riga 1")) + QStringLiteral(", ")
                  + unbroken(QStringLiteral("Cartella 9, riga 1")) + QStringLiteral(" — il 12, 2° estratto"));
    std::vector<Winner> five;
    for (int serial = 1; serial <= 4; ++serial)
        five.push_back({Winner::Kind::Card, serial, 2});
    // The block comes last, so it is among the winners counted rather than named: of five, three
    // are named and two remain, and the block makes them "vincitori" instead of "cartelle".
    five.push_back({Winner::Kind::Block, 6, 2});
    const QString many = recordEntryText({Prize::Cinquina, 40, five}, 8);
    EXPECT_TRUE(
        many.startsWith(QStringLiteral("Cinquina: ") + unbroken(QStringLiteral("Cartella 1, riga 2"))));
    EXPECT_TRUE(many.endsWith(QStringLiteral(", e altri 2 vincitori — l'8, 40° estratto")))
        << many.toStdString();
}

TEST(BoardTexts, WhatACardHasWon)
{
    // Listed in the order of the draws, which is also the order expected in the text for card 4,
    // whose two prizes lie either side of another card's.
    std::vector<game::AwardedPrize> awarded = {
        {Prize::Ambo, 9, {{Winner::Kind::Card, 4, 2}, {Winner::Kind::Block, 4, 1}}},
        {Prize::Terno, 14, {{Winner::Kind::Card, 5, 1}}},
        {Prize::Quaterna, 20, {{Winner::Kind::Card, 4, 2}}},
    };
    // Block 4 of the board won its own ambo: not card 4's.
    EXPECT_EQ(awardsSummary(awarded, 4), QStringLiteral("Ha vinto: l'ambo (riga 2), la quaterna (riga 2)"));
    EXPECT_EQ(awardsSummary(awarded, 5), QStringLiteral("Ha vinto: il terno (riga 1)"));
    // A card that has won nothing gets empty text, not a bare "Ha vinto:".
    EXPECT_EQ(awardsSummary(awarded, 6), QString());
}

// A game that plays on while its journal cannot be written: each cause
// gets its own advice, and none the advice of another.
TEST(BoardTexts, APlayWithoutJournalGivesTheAdviceOfItsCause)
{
    struct Case
    {
        game::FileTrouble trouble;
        const char *advice;
        std::vector<const char *> notAdvised;
    };
    // "ontrollate" lacks its first letter so that it matches with a capital or without.
    const Case cases[] = {
        {game::FileTrouble::NoRoom, "liberate spazio sul disco", {"sola lettura", "ontrollate"}},
        {game::FileTrouble::NotWritable, "sola lettura", {"spazio", "ontrollate"}},
        {game::FileTrouble::Other, "Controllate il disco", {"spazio", "sola lettura"}},
    };
    for (const Case &c : cases) {
        // The reason passed in contains none of the words searched for, so whatever advice is
        // found comes from the cause alone.
        const QString message
            = unjournaledText(QStringLiteral("Il giornale della partita non si può scrivere: x"), c.trouble);
        // Adds the whole message to any failure in this round of the loop, so the checks below
        // need not print it themselves.
        SCOPED_TRACE(message.toStdString());
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.advice)));
        for (const char *other : c.notAdvised)
            EXPECT_FALSE(message.contains(QString::fromUtf8(other)));
        EXPECT_TRUE(message.contains(QStringLiteral("guasto")));
        // The status keeps what it already said, then a space, and ends with the warning whatever
        // the cause.
        const QString status = unjournaledStatus(QStringLiteral("Estratto il 47."), c.trouble);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Estratto il 47. ")));
        EXPECT_TRUE(status.endsWith(QStringLiteral("non sopravvive a un arresto del programma.")));
    }
}

} // namespace
} // namespace tombola::board
