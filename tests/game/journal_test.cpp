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

const Event kDraw17{Event::Kind::Draw, 17};
const Event kUndo{Event::Kind::Undo, 0};
const Event kConfirm{Event::Kind::Confirm, 0};

struct Played
{
    std::vector<Card> cards;
    JournalStart start;
    std::vector<Event> events;
    std::string text;
};

Played playedGame(std::uint32_t seed, GameOptions options = {})
{
    Played p;
    p.cards = test::printedCards(8, seed);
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

TEST(JournalTest, TheFormat)
{
    const JournalStart start{{true, false}, {"registro del 18;12.csv"}, 12,
                             0xbeef,        "2026-12-18 21:05:33",      {}};
    EXPECT_EQ(journalHeader(start),
              "tombola-partita;2;blocchi=1;tombolino=0;cartelle=12;impronta=0000beef;inizio=2026-12-18 "
              "21:05:33;registro=registro del 18%3B12.csv;#bde5cfbe\n");
    EXPECT_EQ(journalLine(kDraw17), "estratto;17;#90fbb029\n");
    EXPECT_EQ(journalLine(kUndo), "annulla;#4a8028a6\n");
    EXPECT_EQ(journalLine(kConfirm), "conferma;#d35f57d1\n");
}

TEST(JournalTest, ReadAndReplayGiveTheSameGame)
{
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const Played p = playedGame(seed, {seed != 2, seed != 3});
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
    const JournalStart bare{{false, true}, {}, 0, 0, "", {}};
    const JournalContents read = readJournal(journalHeader(bare));
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.start, bare);
    EXPECT_TRUE(read.events.empty());
}

TEST(JournalTest, ADamagedTailIsReportedAndThePrefixKept)
{
    const Played p = playedGame(4);
    const std::string header = journalHeader(p.start);
    auto journal = [&](const std::vector<std::string> &lines) {
        std::string text = header;
        for (const std::string &l : lines)
            text += l;
        return text;
    };
    const std::string draw5 = journalLine({Event::Kind::Draw, 5});
    const std::string draw9 = journalLine({Event::Kind::Draw, 9});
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
        {"a confirm after an undo",
         journal({draw5, draw9, journalLine(kUndo), journalLine(kConfirm)}),
         3,
         {5, "una conferma che non segue un'estrazione"}},
    };
    for (const Case &c : cases) {
        const JournalContents read = readJournal(c.text);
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
    damagedHeader[20] ^= 0x04;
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
    JournalStart start{
        {false, true}, {"a.csv", "b;c.csv"},  12,
        0xbeef,        "2026-12-18 21:05:33", {RegisterExtent{1234, 0xdeadbeef}, std::nullopt}};
    const std::string header = journalHeader(start);
    EXPECT_EQ(
        header,
        lines::sealed("tombola-partita;2;blocchi=0;tombolino=1;cartelle=12;impronta=0000beef;"
                      "inizio=2026-12-18 21:05:33;registro=a.csv;parte=1234,deadbeef;registro=b%3Bc.csv"));
    EXPECT_EQ(readJournal(header).start, start);

    const std::string fixed = "blocchi=0;tombolino=1;cartelle=12;impronta=0000beef;inizio=x;registro=a.csv";
    JournalStart old = start;
    old.registers = {"a.csv"};
    old.extents.clear();
    old.started = "x";
    struct Case
    {
        const char *what;
        std::string line;
        std::optional<JournalStart> start;
        std::string problem;
    };
    const Case cases[] = {
        {"version 1", "tombola-partita;1;" + fixed, old, ""},
        {"fields of a newer version", "tombola-partita;2;" + fixed + ";prezzo=150;quote=5,10,20,25,40", old,
         ""},
        {"a house rule of a newer version", "tombola-partita;2;" + fixed + ";regola-riga-una-volta=1",
         std::nullopt,
         "la partita segue una regola sconosciuta «regola-riga-una-volta»: viene da una versione più recente "
         "del "
         "programma"},
        {"a part before any register",
         "tombola-partita;2;" + fixed.substr(0, fixed.rfind(';')) + ";parte=1,00000000", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
        {"a part in version 1", "tombola-partita;1;" + fixed + ";parte=1,00000000", std::nullopt,
         "la prima riga è danneggiata: la partita non si può riprendere"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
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

TEST(JournalTest, ReplayRefusesOtherCardsAndEventsThatDoNotApply)
{
    const Played p = playedGame(6);
    std::vector<Card> fewer = p.cards;
    fewer.pop_back();
    std::vector<Card> others = test::printedCards(8, 99);
    struct Case
    {
        const char *what;
        std::vector<Card> cards;
        std::vector<Event> events;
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
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.what;
        }
    }
}

} // namespace
} // namespace tombola::game
