// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fixtures.h"
#include "game/journal.h"
#include "game/lines.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tombola::game {
namespace {

using Event = JournalEvent;

// Number 17 stands in the text as "estratto;17"; the three kinds below carry 0, which journalLine
// leaves out of their lines.
const Event kDraw17{Event::Kind::Draw, 17};
const Event kUndo{Event::Kind::Undo, 0};
const Event kConfirm{Event::Kind::Confirm, 0};
const Event kSetAside{Event::Kind::SetAside, 0};

// One scripted game in both its forms. text is the header of start followed by one line for each
// entry of events, so a test that replaces events afterwards has to build the text again.
struct Played
{
    std::vector<Card> cards;
    JournalStart start;
    std::vector<Event> events;
    std::string text;
};

// Builds the cards first, since the start needs their fingerprint and the scripted events depend
// on which cards win. The text is then put together by the writer under test, not by a fixture.
Played playedGame(std::uint32_t seed, GameOptions options = {})
{
    Played p;
    // Asking for 8 gives 48 cards, the count written in the start below; replay compares that
    // count with the cards it is handed.
    p.cards = test::printedCards(8, seed);
    // The second register name holds the field separator, a percent sign, quotes and a line end.
    // Written raw, the semicolon would split the field and the line end would cut the header in
    // two, so reading this start back also tests the escaping.
    p.start = {options,
               {"registro 2026-12-18 21.00.csv", "secondo; 100% \"vero\"\n"},
               48,
               cardsFingerprint(p.cards),
               "2026-12-18 21:05:33",
               {}};
    p.events = test::scriptedEvents(p.cards, options, seed);
    p.text = journalHeader(p.start);
    for (const Event &e : p.events)
        p.text += journalLine(e);
    return p;
}

// Compares with literal text, checksums included. A round trip would still pass if writer and
// reader changed together, while this fails as soon as the bytes on disk change.
TEST(JournalTest, TheFormat)
{
    // Values picked to show the encoding: true and false become 1 and 0, 0xbeef is padded to eight
    // hexadecimal digits, and the semicolon in the register's name becomes %3B.
    const JournalStart start{{true, false}, {"registro del 18;12.csv"}, 12,
                             0xbeef,        "2026-12-18 21:05:33",      {}};
    // No house rule, no money and no register extent is set, and none of them leaves a field in
    // the line.
    EXPECT_EQ(journalHeader(start),
              "tombola-partita;2;blocchi=1;tombolino=0;cartelle=12;impronta=0000beef;inizio=2026-12-18 "
              "21:05:33;registro=registro del 18%3B12.csv;#bde5cfbe\n");
    // The checksum is the last field, after "#", and the line end closes the line; the reader
    // takes a line without that end as incomplete.
    EXPECT_EQ(journalLine(kDraw17), "estratto;17;#90fbb029\n");
    EXPECT_EQ(journalLine(kUndo), "annulla;#4a8028a6\n");
    EXPECT_EQ(journalLine(kConfirm), "conferma;#d35f57d1\n");
}

// Two roads to the same game are compared: the events read from the text and replayed, and the
// scripted events played directly without any journal.
TEST(JournalTest, ReadAndReplayGiveTheSameGame)
{
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        // Seed 1 plays with both the board's blocks and the tombolino, seed 2 without the blocks,
        // seed 3 without the tombolino.
        const Played p = playedGame(seed, {seed != 2, seed != 3});
        // Guards against a script so short that the comparisons below would prove little.
        ASSERT_GT(p.events.size(), 20u);
        const JournalContents read = readJournal(p.text);
        EXPECT_TRUE(read.readable);
        EXPECT_EQ(read.problems, std::vector<ReadProblem>{});
        EXPECT_EQ(read.start, p.start);
        EXPECT_EQ(read.events, p.events);
        const Game resumed = replay(read.start, p.cards, read.events);
        EXPECT_EQ(resumed, test::playedDirectly(p.cards, p.start.options, p.events, p.events.size()));
        EXPECT_TRUE(resumed.finished());
    }
    // The barest start: no registers, no cards, fingerprint zero and an empty time. A header with
    // no events after it is still a readable journal, that of a game not yet begun.
    const JournalStart bare{{false, true}, {}, 0, 0, "", {}};
    const JournalContents read = readJournal(journalHeader(bare));
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.start, bare);
    EXPECT_TRUE(read.events.empty());
}

// Winners no one claims are set aside: the game resumed from its journal
// plays the prize on for the others, exactly as it went.
TEST(JournalTest, SetAsidesAreReplayed)
{
    for (const std::uint32_t seed : {11u, 12u, 13u}) {
        Played p = playedGame(seed);
        // The last argument asks the script for set-asides. Only events is replaced: p.text still
        // tells the earlier script, which is why the text is built anew below.
        p.events = test::scriptedEvents(p.cards, p.start.options, seed, true);
        const Game direct = test::playedDirectly(p.cards, p.start.options, p.events, p.events.size());
        // Without a set-aside in the script the rest of the loop would pass and prove nothing
        // about them.
        ASSERT_FALSE(direct.setAsides().empty());
        std::string text = journalHeader(p.start);
        for (const Event &e : p.events)
            text += journalLine(e);
        // The leading line end and the "#" right after the word show that the event fills a line
        // of its own and carries no number.
        EXPECT_NE(text.find("\naccantona;#"), std::string::npos);
        const JournalContents read = readJournal(text);
        EXPECT_EQ(read.problems, std::vector<ReadProblem>{});
        EXPECT_EQ(read.events, p.events);
        const Game resumed = replay(read.start, p.cards, read.events);
        EXPECT_EQ(resumed, direct);
        EXPECT_EQ(resumed.setAsides(), direct.setAsides());
        EXPECT_TRUE(resumed.finished());
    }
    const Played p = playedGame(6);
    try {
        replay(p.start, p.cards, {kDraw17, kSetAside});
        ADD_FAILURE() << "a set-aside with nothing won replayed";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(std::string(e.what()), "riga 3: una vincita accantonata senza vincite in attesa");
    }
}

// Reading stops at the first line that cannot be used. What came before is kept, and a single
// problem gives the line and the reason.
TEST(JournalTest, ADamagedTailIsReportedAndThePrefixKept)
{
    const Played p = playedGame(4);
    const std::string header = journalHeader(p.start);
    // Joins the lines as they are, adding no line ends, so a case can leave the last one cut.
    auto journal = [&](const std::vector<std::string> &lines) {
        std::string text = header;
        for (const std::string &l : lines)
            text += l;
        return text;
    };
    const std::string draw5 = journalLine({Event::Kind::Draw, 5});
    const std::string draw9 = journalLine({Event::Kind::Draw, 9});
    // Position 9 is the digit just after "estratto;". The line becomes a well-formed draw of 8
    // that still carries the checksum of a draw of 9, so nothing but the checksum can tell it is
    // damaged.
    std::string damaged = draw9;
    damaged[9] = '8';

    struct Case
    {
        const char *what;
        std::string text;
        std::size_t kept;
        ReadProblem problem;
    };
    const Case cases[] = {
        {"a truncated last line",
         journal({draw5, draw9.substr(0, 6)}),
         1,
         {3, "riga incompleta: il file si interrompe a metà della riga"}},
        {"a last line without its end",
         journal({draw5, draw9.substr(0, draw9.size() - 1)}),
         1,
         {3, "riga incompleta: il file si interrompe a metà della riga"}},
        {"a damaged line before others",
         journal({draw5, damaged, journalLine(kConfirm), draw5}),
         1,
         {3, "riga danneggiata: il codice di controllo non corrisponde; le 2 righe seguenti non sono usate"}},
        {"an unknown event",
         journal({draw5, lines::sealed("salta;3"), draw9}),
         1,
         {3, "riga non valida: un evento sconosciuto; la riga seguente non è usata"}},
        {"a number out of range",
         journal({lines::sealed("estratto;91")}),
         0,
         {2, "riga non valida: un evento sconosciuto"}},
        {"a number drawn twice",
         journal({draw5, draw9, draw5}),
         2,
         {4, "il numero 5 risulta estratto due volte"}},
        {"drawn again after its undo",
         journal({draw5, journalLine(kUndo), draw5, draw5}),
         3,
         {5, "il numero 5 risulta estratto due volte"}},
        {"an undo with nothing drawn",
         journal({draw5, journalLine(kUndo), journalLine(kUndo)}),
         2,
         {4, "un annullamento senza numeri estratti"}},
        {"a confirm first",
         journal({journalLine(kConfirm)}),
         0,
         {2, "una conferma che non segue un'estrazione"}},
        {"two confirms",
         journal({draw5, journalLine(kConfirm), journalLine(kConfirm)}),
         2,
         {4, "una conferma che non segue un'estrazione"}},
        {"a set-aside first",
         journal({journalLine(kSetAside)}),
         0,
         {2, "una vincita accantonata che non segue un'estrazione"}},
        {"a confirm after a set-aside",
         journal({draw5, journalLine(kSetAside), journalLine(kConfirm)}),
         2,
         {4, "una conferma che non segue un'estrazione"}},
        {"a confirm after an undo",
         journal({draw5, draw9, journalLine(kUndo), journalLine(kConfirm)}),
         3,
         {5, "una conferma che non segue un'estrazione"}},
    };
    for (const Case &c : cases) {
        const JournalContents read = readJournal(c.text);
        // Damage after the header never makes these journals unreadable: the start must come back
        // whole even when no event is kept.
        EXPECT_TRUE(read.readable) << c.what;
        EXPECT_EQ(read.start, p.start) << c.what;
        EXPECT_EQ(read.events.size(), c.kept) << c.what;
        EXPECT_EQ(read.problems, std::vector{c.problem}) << c.what;
    }
}

TEST(JournalTest, TextsThatAreNoJournal)
{
    const std::string header = journalHeader(playedGame(5).start);
    std::string damagedHeader = header;
    // Position 20 is the "o" of "blocchi", which becomes "k". The version, at position 16, is
    // untouched, so the reader gets past it and reports damage rather than an unknown version.
    damagedHeader[20] ^= 0x04;
    // The line of version 7 has no checksum and is still reported for its version, so the version
    // is judged first. The sealed lines pass the checksum and fail on a field: a flag of 2, 40000
    // cards, a fingerprint of seven digits, a name that version 1 does not know.
    const std::pair<std::string, std::string> cases[] = {
        {"", "il file è vuoto"},
        {registerHeader("2026-12-18"), "non è il diario di una partita"},
        {"tombola-partita;7;blocchi=1\n",
         "versione del diario sconosciuta «7»: la partita viene da una "
         "versione più recente del programma"},
        {damagedHeader + journalLine(kDraw17),
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {header.substr(0, 40), "la prima riga è incompleta: la partita non è cominciata"},
        {lines::sealed("tombola-partita;1;blocchi=2;tombolino=0;cartelle=1;impronta=00000000;inizio="),
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {lines::sealed("tombola-partita;1;blocchi=1;tombolino=0;cartelle=40000;impronta=00000000;inizio="),
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {lines::sealed("tombola-partita;1;blocchi=1;tombolino=0;cartelle=1;impronta=0000000;inizio="),
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {lines::sealed("tombola-partita;1;blocchi=1;tombolino=0;cartelle=1;impronta=00000000;inizio=;nome=x"),
         "la prima riga è danneggiata: la partita non si può riprendere"},
    };
    for (const auto &[text, problem] : cases) {
        const JournalContents read = readJournal(text);
        EXPECT_FALSE(read.readable) << text;
        EXPECT_TRUE(read.events.empty()) << text;
        EXPECT_EQ(read.problems, (std::vector<ReadProblem>{{1, problem}})) << text;
    }
}

// Version 2 names the part of each register the game read; version 1
// journals still read; a field of a newer version is passed over unless it
// is a house rule, which changes who wins.
TEST(JournalTest, Version2AndTheVersionBefore)
{
    // Extents go with the registers by position. The first register gets a "parte" field right
    // after it; the second has none, and its empty place must survive the reading.
    JournalStart start{
        {false, true}, {"a.csv", "b;c.csv"},  12,
        0xbeef,        "2026-12-18 21:05:33", {RegisterExtent{1234, 0xdeadbeef}, std::nullopt}};
    const std::string header = journalHeader(start);
    EXPECT_EQ(
        header,
        lines::sealed("tombola-partita;2;blocchi=0;tombolino=1;cartelle=12;impronta=0000beef;"
                      "inizio=2026-12-18 21:05:33;registro=a.csv;parte=1234,deadbeef;registro=b%3Bc.csv"));
    EXPECT_EQ(readJournal(header).start, start);

    // The fields shared by the cases below. The register comes last so that a case can add a
    // "parte" after it, or cut at the last semicolon to be left with no register at all.
    const std::string fixed = "blocchi=0;tombolino=1;cartelle=12;impronta=0000beef;inizio=x;registro=a.csv";
    // What the shared fields must read as. The options, the count and the fingerprint are those of
    // start; the register, the extents and the time are set to match the text.
    JournalStart old = start;
    old.registers = {"a.csv"};
    old.extents.clear();
    old.started = "x";
    struct Case
    {
        const char *what;
        std::string line;
        // Empty when the header must be refused; problem is compared in that case alone.
        std::optional<JournalStart> start;
        std::string problem;
    };
    // Unknown fields are passed over, but an unknown name beginning with "regola-" refuses the
    // game and is quoted. The refused money cases break one thing at a time: 5, 10, 20, 65 adds to
    // 100 but is four shares, 5, 10, 20, 20, 40 is five shares but adds to 95, and a tombolino of
    // 41 exceeds the tombola's 40. Money and "parte" are errors in version 1, and a repeated field
    // is an error even when both values agree.
    const Case cases[] = {
        {"version 1", "tombola-partita;1;" + fixed, old, ""},
        {"fields of a newer version", "tombola-partita;2;" + fixed + ";sfondo=blu;carattere=Serif", old, ""},
        {"a house rule of a newer version", "tombola-partita;2;" + fixed + ";regola-tombola-doppia=1",
         std::nullopt,
         "la partita segue una regola sconosciuta «regola-tombola-doppia»: viene da una versione più recente "
         "del "
         "programma"},
        {"the row rule", "tombola-partita;2;" + fixed + ";regola-riga-una-volta=1",
         [&] {
             // The rule is on when its field is there with value 1. A value of 0 is refused
             // further down, since a rule that is off is not written.
             JournalStart ruled = old;
             ruled.options.rowWinsOnce = true;
             return ruled;
         }(),
         ""},
        {"the money",
         "tombola-partita;2;" + fixed + ";prezzo=150;vendute=40;blocchi-venduti=6;quote=5,10,20,25,40",
         [&] {
             JournalStart paid = old;
             // In order: price, cards sold, blocks sold, the five shares, and the tombolino's
             // share, absent here because "quote" has five numbers.
             paid.money = MoneySettings{150, 40, 6, {5, 10, 20, 25, 40}, std::nullopt};
             return paid;
         }(),
         ""},
        {"the money with the tombolino's share and no blocks sold",
         "tombola-partita;2;" + fixed + ";quote=10,10,10,10,60,20;vendute=0;prezzo=100000",
         [&] {
             JournalStart paid = old;
             // The sixth share is the tombolino's and stays outside the sum: 10+10+10+10+60 is
             // already 100. Blocks sold default to 0 when the field is missing, the money fields
             // may come in another order, and 100000 is the highest price taken, as 100001 is
             // refused below.
             paid.money = MoneySettings{100000, 0, 0, {10, 10, 10, 10, 60}, 20};
             return paid;
         }(),
         ""},
        {"the money without the cards sold", "tombola-partita;2;" + fixed + ";prezzo=150;quote=5,10,20,25,40",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"a price of nothing", "tombola-partita;2;" + fixed + ";prezzo=0;vendute=4;quote=5,10,20,25,40",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"a price too large", "tombola-partita;2;" + fixed + ";prezzo=100001;vendute=4;quote=5,10,20,25,40",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"the price twice", "tombola-partita;2;" + fixed + ";prezzo=1;prezzo=1;vendute=4;quote=5,10,20,25,40",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"seven blocks sold",
         "tombola-partita;2;" + fixed + ";prezzo=1;vendute=4;blocchi-venduti=7;quote=5,10,20,25,40",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"shares adding to 95", "tombola-partita;2;" + fixed + ";prezzo=1;vendute=4;quote=5,10,20,20,40",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"four shares", "tombola-partita;2;" + fixed + ";prezzo=1;vendute=4;quote=5,10,20,65", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {"a share with a leading zero",
         "tombola-partita;2;" + fixed + ";prezzo=1;vendute=4;quote=05,10,20,25,40", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {"an empty share", "tombola-partita;2;" + fixed + ";prezzo=1;vendute=4;quote=5,10,20,25,40,",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"the tombolino above the tombola",
         "tombola-partita;2;" + fixed + ";prezzo=1;vendute=4;quote=5,10,20,25,40,41", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {"the money in version 1", "tombola-partita;1;" + fixed + ";prezzo=1;vendute=4;quote=5,10,20,25,40",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"two of the board's blocks in play", "tombola-partita;2;" + fixed + ";regola-blocchi-in-gioco=2",
         [&] {
             JournalStart sold = old;
             // Fewer than six is a rule and is written; six is the ordinary game, left unwritten,
             // so a header that spells it out is refused.
             sold.options.blocksInPlay = 2;
             return sold;
         }(),
         ""},
        {"six blocks in play written out", "tombola-partita;2;" + fixed + ";regola-blocchi-in-gioco=6",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"the blocks in play twice",
         "tombola-partita;2;" + fixed + ";regola-blocchi-in-gioco=1;regola-blocchi-in-gioco=1", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {"the row rule twice",
         "tombola-partita;2;" + fixed + ";regola-riga-una-volta=1;regola-riga-una-volta=1", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {"the row rule with another value", "tombola-partita;2;" + fixed + ";regola-riga-una-volta=0",
         std::nullopt, "la prima riga è danneggiata: la partita non si può riprendere"},
        {"a part before any register",
         "tombola-partita;2;" + fixed.substr(0, fixed.rfind(';')) + ";parte=1,00000000", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {"a part in version 1", "tombola-partita;1;" + fixed + ";parte=1,00000000", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Sealing the finished line gives it a right checksum, so a refusal can come only from its
        // fields. The draw behind it shows that reading goes on after an accepted header.
        const JournalContents read = readJournal(lines::sealed(c.line) + journalLine(kDraw17));
        EXPECT_EQ(read.readable, c.start.has_value());
        if (c.start) {
            EXPECT_EQ(read.start, *c.start);
            EXPECT_EQ(read.events, std::vector{kDraw17});
            EXPECT_TRUE(read.problems.empty());
        } else {
            EXPECT_EQ(read.problems, (std::vector<ReadProblem>{{1, c.problem}}));
        }
    }
}

// The house rule is written only when on, read back, and its games replay
// exactly, a row prize and the tombola confirmed on one draw included.
// The money is written as it is and read back; settings that could not be
// read back are refused before anything is written.
TEST(JournalTest, TheMoneyIsKept)
{
    // With no money set, reading must give an absent value, not settings full of zeros.
    JournalStart start{{true, true}, {"a.csv"}, 3, 0xbeef, "x", {}};
    EXPECT_EQ(readJournal(journalHeader(start)).start.money, std::nullopt);
    // An absent share for the tombolino and a share of 0 are different settings and must stay so
    // after reading. 40 equals the tombola's share below, the most the tombolino may have.
    for (const std::optional<int> tombolino :
         {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{40}}) {
        // Prizes may have a share of 0 as long as the five add to 100, as 60 and 40 do here.
        start.money = MoneySettings{250, 33, 2, {0, 0, 0, 60, 40}, tombolino};
        const JournalContents read = readJournal(journalHeader(start));
        EXPECT_TRUE(read.problems.empty());
        EXPECT_EQ(read.start, start);
    }
    // The sum goes from 100 to 101 and everything else stays valid, so the exception can only be
    // about the sum. It is the writer that throws, before there is any text to save.
    start.money->shares[0] = 1;
    try {
        journalHeader(start);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(std::string(e.what()), "le quote dei premi devono fare in tutto 100%, ora fanno 101%");
    }
}

TEST(JournalTest, TheRowRuleIsKeptAndReplayed)
{
    JournalStart start{{true, false, true}, {"a.csv"}, 0, 0, "x", {}};
    // Pins the place of the rule too: after the time and before the registers.
    EXPECT_NE(journalHeader(start).find(";inizio=x;regola-riga-una-volta=1;registro=a.csv;"),
              std::string::npos);
    start.options.rowWinsOnce = false;
    EXPECT_EQ(journalHeader(start).find("regola"), std::string::npos);
    // Fewer blocks in play than six: a rule, so that a program before it
    // refuses the game rather than let the blocks not sold win.
    start.options.blocksInPlay = 0;
    // Zero blocks in play is a real setting and must be written; leaving it out would read back as
    // all six.
    EXPECT_NE(journalHeader(start).find(";regola-blocchi-in-gioco=0;"), std::string::npos);
    EXPECT_EQ(readJournal(journalHeader(start)).start, start);
    // One more block than the board has: the writer refuses it instead of producing a header that
    // could not be read.
    start.options.blocksInPlay = kBlocks + 1;
    EXPECT_THROW(journalHeader(start), std::invalid_argument);
    start.options.blocksInPlay = kBlocks;

    // Counts confirmations that directly follow another, the sequence that the row rule makes
    // legal.
    int confirmsInARow = 0;
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<Card> cards = test::printedCards(1, seed);
        // Leaves one to three cards: seed 3 keeps one, seed 1 two, seed 2 three.
        cards.resize(1 + seed % 3);
        // The seed mixes the options. Multiples of 14 limit the blocks in play: 14 gives 2, 28
        // gives 4, 42 gives 0. Those seeds are even, so the board's blocks are on whenever their
        // number is limited.
        const GameOptions options{.boardBlocks = seed % 2 == 0,
                                  .tombolino = seed % 5 == 0,
                                  .rowWinsOnce = true,
                                  .blocksInPlay = static_cast<int>(seed % 14 == 0 ? seed % 6 : kBlocks)};
        // Count and fingerprint are taken after the cards are cut down; taken before, they would
        // not match the cards given to replay, which would refuse them.
        const JournalStart ruled{options, {"r.csv"}, static_cast<int>(cards.size()), cardsFingerprint(cards),
                                 "x",     {}};
        const std::vector<Event> events = test::scriptedEvents(cards, options, seed);
        std::string text = journalHeader(ruled);
        for (std::size_t i = 0; i < events.size(); ++i) {
            text += journalLine(events[i]);
            // Adds 1 when this event and the one before are both confirms; the test on i comes
            // first so that the first event never looks behind itself.
            confirmsInARow += i > 0 && events[i] == kConfirm && events[i - 1] == kConfirm;
        }
        const JournalContents read = readJournal(text);
        ASSERT_EQ(read.problems, std::vector<ReadProblem>{});
        EXPECT_EQ(read.start, ruled);
        EXPECT_EQ(read.events, events);
        const Game resumed = replay(read.start, cards, read.events);
        EXPECT_EQ(resumed, test::playedDirectly(cards, options, events, events.size()));
        EXPECT_TRUE(resumed.finished());
    }
    // The seeds must have produced at least one double confirmation, or the loop has not tried the
    // case it is there for.
    EXPECT_GT(confirmsInARow, 0);

    // Without the rule two confirmations in a row are still refused.
    const std::string text
        = journalHeader({}) + journalLine(kDraw17) + journalLine(kConfirm) + journalLine(kConfirm);
    EXPECT_EQ(readJournal(text).problems,
              (std::vector<ReadProblem>{{4, "una conferma che non segue un'estrazione"}}));
}

// These are the checks the reader cannot make, since it never sees the cards: whether they are the
// game's own, and whether an event fits the state of play. Replay reports both by throwing.
TEST(JournalTest, ReplayRefusesOtherCardsAndEventsThatDoNotApply)
{
    const Played p = playedGame(6);
    std::vector<Card> fewer = p.cards;
    fewer.pop_back();
    // Again 48 cards but from another seed, so the count agrees and the fingerprint has to tell
    // them apart.
    std::vector<Card> others = test::printedCards(8, 99);
    struct Case
    {
        const char *what;
        std::vector<Card> cards;
        std::vector<Event> events;
        // The beginning of the expected message; the last case stops at "il numero" because the
        // number is found while the test runs.
        std::string message;
    };
    const Case cases[] = {
        {"one card missing", fewer, p.events,
         "le cartelle non sono quelle della partita: la partita ne aveva 48, ne sono state trovate 47"},
        {"other cards", others, p.events,
         "le cartelle non sono quelle della partita: la partita ne aveva 48, ne sono state trovate 48 ma "
         "diverse"},
        {"a confirm with nothing won",
         p.cards,
         {kDraw17, kConfirm},
         "riga 3: una conferma senza vincite da confermare"},
        {"a draw after the end", p.cards,
         [&] {
             // Adds one draw to a finished game. The number must be one not yet drawn, or the
             // refusal could be for a repeated number instead of for the end of the game.
             std::vector<Event> events = p.events;
             for (int n = 1; n <= 90; ++n)
                 if (!test::playedDirectly(p.cards, p.start.options, p.events, p.events.size()).isDrawn(n)) {
                     events.push_back({Event::Kind::Draw, n});
                     break;
                 }
             return events;
         }(),
         "riga " + std::to_string(p.events.size() + 2) + ": il numero"},
    };
    for (const Case &c : cases) {
        try {
            replay(p.start, c.cards, c.events);
            // Reached only when replay accepts what it should refuse; without it such a case would
            // pass in silence.
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const std::invalid_argument &e) {
            // Cuts the message to the length of the expected text, so the comparison is on the
            // beginning alone.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.what;
        }
    }
}

} // namespace
} // namespace tombola::game
