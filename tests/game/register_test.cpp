// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fixtures.h"
#include "game/lines.h"
#include "game/register.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tombola::game {
namespace {

using test::cardOf;

// cardOf gets just the five numbers of each row. The line expected in
// TheFormatAPersonAndASpreadsheetRead shows where they land: 12 in the second cell, 31 in the
// fourth, and 80, 88 and 90 in the ninth, since the last column takes 90 as well as the eighties.
const Card kCard17 = cardOf(17, {{12, 31, 45, 67, 80}, {3, 25, 49, 61, 88}, {19, 38, 55, 72, 90}});

// A header made from a plain time text is of version 1. The card lines follow it with no page
// lines around them, and readRegister keeps such cards and reports nothing, so tests about cards
// alone need no pages.
std::string registerText(const std::vector<Card> &cards, std::string_view runStart = "2026-12-18 21:05:33")
{
    std::string text = registerHeader(runStart);
    for (const Card &card : cards)
        text += registerLine(card);
    return text;
}

TEST(LinesTest, ChecksumIsTheZipCrc)
{
    // 0xCBF43926 is the published check value of CRC-32 for these nine digits. It tells this
    // variant from others with another polynomial or bit order.
    EXPECT_EQ(lines::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(lines::crc32(""), 0u);
    // The second argument is the checksum of what came before, so a text may be summed in pieces:
    // "1234" and then "56789" must give the value of the whole.
    EXPECT_EQ(lines::crc32("56789", lines::crc32("1234")), 0xCBF43926u);
    // The checksum covers "a;b" alone, not the ";#" before it nor the end of line after it. It is
    // written as eight lowercase hex digits with leading zeros kept, so the buffer needs nine
    // chars with the terminator.
    EXPECT_EQ(
        lines::sealed("a;b"), "a;b;#" + [] {
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", lines::crc32("a;b"));
            return std::string(hex);
        }() + "\n");
}

TEST(LinesTest, EscapedTextComesBackAndNothingElseIsAccepted)
{
    // The samples take in the empty text, the field separator, the escape sign itself, both line
    // end characters, bytes above 0x7f and control characters.
    const std::string texts[]
        = {"", "2026-12-18 21:05:33", "a;b", "100%", "riga\nnuova\r", "caffè", "\x7f\x01"};
    for (const std::string &text : texts) {
        const std::string field = lines::escaped(text);
        // The reader can cut a file at line ends and a line at semicolons before it unescapes
        // anything, but only as long as an escaped field holds none of these characters.
        EXPECT_EQ(field.find_first_of(";\n\r"), std::string::npos) << text;
        EXPECT_EQ(lines::unescaped(field), text) << field;
    }
    // The escapes are the byte values in uppercase hex: ';' is 0x3B and '%' is 0x25.
    EXPECT_EQ(lines::escaped("a;b%"), "a%3Bb%25");
    // One text has one spelling. "%3b" is refused for its lowercase digit and "%41" because 'A'
    // needs no escape; "%" and "%3" break off early, and a bare ';' or line end could not have
    // come from escaped.
    for (const char *bad : {"%", "%3", "%3b", "%41", "a;b", "x\ny", "%G0"})
        EXPECT_EQ(lines::unescaped(bad), std::nullopt) << bad;
}

TEST(LinesTest, DecimalNumbersAreWrittenOneWayOnly)
{
    // The limit is inclusive: 90 passes with a limit of 90, and 91 is among the refused texts
    // below.
    EXPECT_EQ(lines::decimal("0", 90), 0);
    EXPECT_EQ(lines::decimal("90", 90), 90);
    EXPECT_EQ(lines::decimal("32767", 32767), 32767);
    // Besides signs, blanks and exponents, "07" is refused because 7 has one spelling. The
    // fourteen digits are more than 32 bits hold, so they must come back as no value and not as a
    // wrapped number within the limit.
    for (const char *bad : {"", "91", "07", "+5", "-1", " 5", "5 ", "1e3", "99999999999999"})
        EXPECT_EQ(lines::decimal(bad, 90), std::nullopt) << bad;
}

TEST(RegisterTest, TheFormatAPersonAndASpreadsheetRead)
{
    // These literals pin the bytes of the format, checksums included. A test that writes and reads
    // back with the same functions would still pass if both sides changed together, while
    // registers already on disk could no longer be read.
    EXPECT_EQ(registerHeader("2026-12-18 21:05:33"), "tombola-registro;1;2026-12-18 21:05:33;#528a4980\n");
    EXPECT_EQ(registerLine(kCard17),
              "17;-;12;-;31;45;-;67;-;80;3;-;25;-;49;-;61;-;88;-;19;-;38;-;55;-;72;90;#4ad2b48c\n");
}

TEST(RegisterTest, RoundTripOfAWholeRun)
{
    // printedCards makes six cards for each sheet asked for, so this is a run of 600. The run
    // start passed below holds a ';' and a line end, which survive only if the header escapes them
    // and the reader undoes it.
    const std::vector<Card> cards = test::printedCards(100, 5);
    const RegisterContents read = readRegister(registerText(cards, "18/12; ore 21:05\n"));
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.problems, std::vector<ReadProblem>{});
    EXPECT_EQ(read.runStart, "18/12; ore 21:05\n");
    EXPECT_EQ(read.cards, cards);

    // A register without cards says so, before anything else.
    const RegisterContents empty = readRegister(registerHeader("x"));
    EXPECT_TRUE(empty.readable);
    EXPECT_TRUE(empty.cards.empty());
    EXPECT_EQ(empty.problems, (std::vector<ReadProblem>{{0, "il registro non contiene cartelle"}}));
}

TEST(RegisterTest, PagesSayWhatBecameOfTheirCards)
{
    // Three sheets give serials 1 to 18, enough for pages 1 to 3. A page 4 can appear only through
    // a bare pageLine, because the lambda below would index past the end.
    const std::vector<Card> cards = test::printedCards(3, 9);
    // Writes one page line for each state, and after a Sending line the six cards of that page:
    // page 2 takes cards[6] to cards[11], serials 7 to 12. The reader has to tie cards to the page
    // line that stands before them.
    const auto page = [&cards](int number, std::initializer_list<PageState> states) {
        std::string text;
        for (const PageState state : states) {
            text += pageLine(number, state);
            if (state == PageState::Sending) {
                for (int k = 0; k < 6; ++k)
                    text += registerLine(cards[std::size_t(6 * (number - 1) + k)]);
            }
        }
        return text;
    };
    const auto serialsOf = [](const std::vector<Card> &read) {
        std::vector<int> serials;
        for (const Card &card : read)
            serials.push_back(card.serial);
        return serials;
    };
    const std::vector<int> page1 = {1, 2, 3, 4, 5, 6}, page2 = {7, 8, 9, 10, 11, 12};
    const std::vector<int> pages12 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<int> pages13 = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18};
    const std::vector<int> page3 = {13, 14, 15, 16, 17, 18};
    using S = PageState;
    // kept lists the serials still in play, and unconfirmed those among them whose page has no
    // verdict yet. A page not printed takes its cards out of both.
    struct Case
    {
        const char *what;
        std::string body;
        std::vector<int> kept;
        std::vector<int> unconfirmed;
        std::vector<ReadProblem> problems;
    };
    const Case cases[] = {
        {"every page printed",
         page(1, {S::Sending, S::Printed}) + page(2, {S::Sending, S::Printed}),
         pages12,
         {},
         {}},
        {"a page not printed goes",
         page(1, {S::Sending, S::Printed}) + page(2, {S::Sending, S::NotPrinted})
             + page(3, {S::Sending, S::Printed}),
         pages13,
         {},
         {}},
        {"a page still being sent stays, named",
         page(1, {S::Sending, S::Printed}) + page(2, {S::Sending}),
         pages12,
         page2,
         {}},
        // Confirmations may come late, as for a file closed at the end.
        {"late confirmations",
         page(1, {S::Sending}) + page(2, {S::Sending}) + pageLine(1, S::Printed) + pageLine(2, S::NotPrinted),
         page1,
         {},
         {}},
        {"a page confirmed twice",
         page(1, {S::Sending, S::Printed}) + pageLine(1, S::NotPrinted),
         page1,
         {},
         {{10, "la pagina 1 non era stata inviata"}}},
        {"a page sent twice",
         page(1, {S::Sending, S::Printed}) + pageLine(1, S::Sending),
         page1,
         {},
         {{10, "la pagina 1 compare già prima"}}},
        {"a page never sent confirmed",
         pageLine(4, S::Printed) + page(3, {S::Sending, S::Printed}),
         page3,
         {},
         {{2, "la pagina 4 non era stata inviata"}}},
        {"nonsense about a page",
         lines::sealed("pagina;0;stampata") + lines::sealed("pagina;2;forse"),
         {},
         {},
         {{0, "il registro non contiene cartelle"},
          {2, "riga di pagina non valida"},
          {3, "riga di pagina non valida"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A version 1 header, so the strict page rules apply; Version2PagesAndLinesOfANewerVersion
        // covers the looser ones.
        const RegisterContents read = readRegister(registerHeader("x") + c.body);
        EXPECT_EQ(serialsOf(read.cards), c.kept);
        // A page that stays without a verdict shows up here and not among the problems, because a
        // run still going on is no damage.
        EXPECT_EQ(read.unconfirmed, c.unconfirmed);
        EXPECT_EQ(read.problems, c.problems);
    }
    // The Italian words are part of the file format. Changing one would make the page lines of
    // existing registers unreadable.
    EXPECT_EQ(pageLine(12, PageState::Sending), lines::sealed("pagina;12;in stampa"));
    EXPECT_EQ(pageLine(12, PageState::Printed), lines::sealed("pagina;12;stampata"));
    EXPECT_EQ(pageLine(12, PageState::NotPrinted), lines::sealed("pagina;12;non stampata"));
}

TEST(RegisterTest, EachDamageIsReportedWithItsLineAndTheRestKept)
{
    const std::vector<Card> cards
        = {cardOf(1, {{1, 12, 23, 45, 67}, {9, 30, 51, 72, 88}, {5, 19, 39, 60, 90}}),
           cardOf(2, {{2, 13, 24, 46, 68}, {8, 31, 52, 73, 89}, {4, 18, 38, 61, 80}}),
           cardOf(3, {{3, 14, 25, 47, 69}, {7, 32, 53, 74, 81}, {6, 17, 37, 62, 82}}),
           cardOf(4, {{11, 26, 48, 56, 70}, {10, 33, 54, 75, 83}, {20, 36, 63, 76, 84}})};
    const auto lineOf = registerLine;
    auto replaceLine3 = [](const std::vector<std::string> &lines, std::string with) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += i == 2 ? with : lines[i];
        return text;
    };
    // The local name does not get in the way of lines::sealed further down: a name before "::" is
    // looked up among namespaces, types and templates only.
    std::vector<std::string> lines = {registerHeader("2026-12-18 21:05:33")};
    for (const Card &c : cards)
        lines.push_back(lineOf(c));
    // The same bytes as the joined lines above, kept in one piece for the cases that cut or flip
    // characters by position.
    const std::string whole = registerText(cards);

    struct Case
    {
        const char *what;
        std::string text;
        std::vector<int> kept;
        std::vector<ReadProblem> problems;
    };
    Card twice = cards[3];
    twice.serial = 1;
    // Emptying the cell that holds 2 leaves 13, 24, 46 and 68 in the first row. registerLine seals
    // whatever it is given, so the checksum holds and the check of the row itself is reached.
    Card shortRow = cards[1];
    shortRow.cells[0][0] = 0;
    // Cell 8 of the second row held 89. 91 is one past the highest number of the game.
    Card ninetyOne = cards[1];
    ninetyOne.cells[1][8] = 91;
    // Card 2's cells behind another serial.
    const std::string line2 = lineOf(cards[1]);
    // Starts at the ';' after the one-digit serial and stops before ";#", so the text is
    // ";2;13;24;-;46" and so on up to the last cell. A new serial can be put in front and the
    // whole sealed again with a checksum that holds.
    const std::string cells2 = line2.substr(1, line2.rfind(";#") - 1);
    std::string flipped = whole;
    // Position 5 after the line end is the '1' of 13: line end, '2', ';', '2' and ';' come before
    // it. Flipping the lowest bit makes it '0', so the cell reads 03 and the old checksum no
    // longer fits.
    flipped[whole.find("\n2;") + 5] ^= 0x01;
    // The first case cuts seven characters, the line end and six of the eight checksum digits. A
    // bad last line without its end is reported as cut short, whereas the same damage inside the
    // file is a checksum error. From "a serial seen before" to "too few cells" the replaced lines
    // carry a good checksum, so what is reported there is the content.
    const Case cases[] = {
        {"truncated last line",
         whole.substr(0, whole.size() - 7),
         {1, 2, 3},
         {{5, "riga incompleta: il file si interrompe a metà della riga"}}},
        // Whole but for its end of line, as an editor may save it: its
        // checksum holds.
        {"last line without its end", whole.substr(0, whole.size() - 1), {1, 2, 3, 4}, {}},
        {"last line without its end, damaged",
         [&] {
             std::string text = whole.substr(0, whole.size() - 1);
             // The last ';' is the one before '#', so the character ahead of it is the '4' of 84.
             // It becomes '5', and 85 would be a number of the game: only the checksum can tell,
             // and with no line end the line counts as cut short.
             text[text.rfind(';') - 1] ^= 0x01;
             return text;
         }(),
         {1, 2, 3},
         {{5, "riga incompleta: il file si interrompe a metà della riga"}}},
        {"a changed number",
         flipped,
         {1, 3, 4},
         {{3, "riga danneggiata: il codice di controllo non corrisponde"}}},
        {"a line without checksum",
         replaceLine3(lines, "2;-;-\n"),
         {1, 3, 4},
         {{3, "riga danneggiata: il codice di controllo non corrisponde"}}},
        {"an empty line",
         replaceLine3(lines, "\n"),
         {1, 3, 4},
         {{3, "riga danneggiata: il codice di controllo non corrisponde"}}},
        {"a serial seen before",
         replaceLine3(lines, lineOf(twice)),
         {1, 3, 4},
         {{3, "la cartella 1 compare già alla riga 2"}}},
        {"a row of four",
         replaceLine3(lines, lineOf(shortRow)),
         {1, 3, 4},
         {{3, "cartella 2: la riga 1 ha 4 numeri invece di 5"}}},
        {"a number out of range",
         replaceLine3(lines, lineOf(ninetyOne)),
         {1, 3, 4},
         {{3, "cartella 2: casella non valida «91»"}}},
        {"a serial out of range",
         replaceLine3(lines, lines::sealed("40000" + cells2)),
         {1, 3, 4},
         {{3, "numero di serie non valido «40000»"}}},
        {"a serial with a leading zero",
         replaceLine3(lines, lines::sealed("02" + cells2)),
         {1, 3, 4},
         {{3, "numero di serie non valido «02»"}}},
        {"too few cells",
         replaceLine3(lines, lines::sealed("2;1;2;3")),
         {1, 3, 4},
         {{3, "riga non valida: una cartella ha il numero di serie e 27 caselle"}}},
        {"a damaged first line",
         "tombola-registro;1;2026-12-18 21:05:33;#00000000\n" + lines[1],
         {1},
         {{1, "la prima riga è danneggiata: l'ora della stampa non si legge"}}},
        {"saved with CRLF and a byte order mark",
         [&] {
             // Each '\n' becomes "\r\n" while the checksums stay those of the lines without '\r'.
             // The reader has to drop the mark and the '\r' before it checks, or the whole file
             // would look damaged after a mere save in an editor.
             std::string text = "\xEF\xBB\xBF";
             for (const std::string &l : lines)
                 text += l.substr(0, l.size() - 1) + "\r\n";
             return text;
         }(),
         {1, 2, 3, 4},
         {}},
    };
    for (const Case &c : cases) {
        const RegisterContents read = readRegister(c.text);
        // Damage never makes the file unreadable here, not even in the first line: that one costs
        // the time of printing, and the card after it is still kept.
        EXPECT_TRUE(read.readable) << c.what;
        std::vector<int> kept;
        for (const Card &card : read.cards)
            kept.push_back(card.serial);
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(read.problems, c.problems) << c.what;
    }
}

TEST(RegisterTest, TextsThatAreNoRegister)
{
    struct Case
    {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"", "il file è vuoto"},
        {"\xEF\xBB\xBF", "il file è vuoto"},
        {"ciao\n", "non è un registro delle cartelle"},
        {"tombola-registro\n", "non è un registro delle cartelle"},
        {"tombola-partita;1;blocchi=1\n", "non è un registro delle cartelle"},
        {"tombola-registro;3;2030-01-01;#00000000\n" + registerLine(kCard17),
         "versione del registro sconosciuta «3»: il registro viene da una versione più recente del "
         "programma"},
        {"tombola-registro;1;2026-1", "la prima riga è incompleta: il registro non contiene cartelle"},
    };
    for (const Case &c : cases) {
        const RegisterContents read = readRegister(c.text);
        EXPECT_FALSE(read.readable) << c.text;
        EXPECT_TRUE(read.cards.empty()) << c.text;
        EXPECT_EQ(read.problems, (std::vector<ReadProblem>{{1, c.problem}})) << c.text;
    }
}

TEST(RegisterTest, ARuinedFileGivesAShortReport)
{
    std::string text = registerHeader("x");
    for (int i = 0; i < 5000; ++i)
        text += "rovinata\n";
    text += registerLine(kCard17);
    const RegisterContents read = readRegister(text);
    // The cap is on the report and not on the reading: the card after 5000 bad lines is still
    // found.
    EXPECT_EQ(read.cards, std::vector{kCard17});
    ASSERT_EQ(read.problems.size(), lines::Problems::kListed + 1);
    EXPECT_EQ(read.problems[99].line, 101);
    EXPECT_EQ(read.problems.back(), (ReadProblem{102, "e 4900 altre righe con problemi da qui in poi"}));
}

TEST(RegisterTest, Version2NamesTheSheetWindowAndTheLook)
{
    // A header made from a RunOrigin is of version 2. The window's name holds a ';' to show that
    // this field is escaped too.
    const RunOrigin origin{"2026-12-18 21:05:33", "a1b2;c3",
                           RunStyle{"BUONE FESTE", 0xc00000, {0x0d5e11, 0, 0xc0c0c0}}};
    // Colours are six lowercase hex digits with leading zeros kept: 0x0d5e11 is written 0d5e11 and
    // 0 is written 000000.
    EXPECT_EQ(registerHeader(origin),
              lines::sealed("tombola-registro;2;2026-12-18 21:05:33;finestra=a1b2%3Bc3;frase=BUONE "
                            "FESTE;colore-frase=c00000;colori-numeri=0d5e11,000000,c0c0c0"));
    // window and style are what the reader must return even where it reports a problem, since the
    // fields it could read are kept.
    struct Case
    {
        const char *what;
        std::string header;
        std::string window;
        std::optional<RunStyle> style;
        std::vector<ReadProblem> problems;
    };
    // A missing style is allowed and gives nullopt; a missing window is a problem. Fields are
    // found by name, so finestra may come after an unknown one. Once a style field is present
    // there is a style, with what is absent or unreadable left at its default: the colour of five
    // digits gives RunStyle{}.
    const Case cases[] = {
        {"window and style", registerHeader(origin), "a1b2;c3", origin.style, {}},
        {"window alone",
         registerHeader(RunOrigin{"2026-12-18 21:05:33", "w", std::nullopt}),
         "w",
         std::nullopt,
         {}},
        // What a newer program adds to the first line is passed over.
        {"fields of a newer version",
         lines::sealed("tombola-registro;2;2026-12-18 21:05:33;carattere=Comic Sans MS;finestra=w;futuro"),
         "w",
         std::nullopt,
         {}},
        {"no window",
         lines::sealed("tombola-registro;2;2026-12-18 21:05:33;frase=x"),
         "",
         RunStyle{"x", 0, {}},
         {{1, "la prima riga è danneggiata: la finestra delle cartelle e lo stile non si leggono"}}},
        {"a colour of five digits",
         lines::sealed("tombola-registro;2;2026-12-18 21:05:33;finestra=w;colore-frase=c0000"),
         "w",
         RunStyle{},
         {{1, "la prima riga è danneggiata: la finestra delle cartelle e lo stile non si leggono"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RegisterContents read = readRegister(c.header + registerLine(kCard17));
        EXPECT_TRUE(read.readable);
        EXPECT_EQ(read.version, 2);
        EXPECT_EQ(read.runStart, "2026-12-18 21:05:33");
        EXPECT_EQ(read.sheetWindow, c.window);
        EXPECT_EQ(read.style, c.style);
        EXPECT_EQ(read.cards, std::vector{kCard17}); // the cards play whatever the first line says
        EXPECT_EQ(read.problems, c.problems);
    }
}

// From version 2 a page may be told of more than once (the print service
// learns more after the job was taken): the last word counts. A state or a
// kind of line of a newer version is told; the page's cards stay in play,
// as perhaps not printed, since a card missing would name wrong winners.
TEST(RegisterTest, Version2PagesAndLinesOfANewerVersion)
{
    const std::vector<Card> cards = test::printedCards(2, 9);
    // The RunOrigin makes this version 2; registerHeader("x") at the end of the test is the
    // version 1 counterpart.
    const std::string header = registerHeader(RunOrigin{"x", "w", std::nullopt});
    // Seven lines: the page being sent and its six cards. Verdicts are added apart, so that the
    // cases can put them late or repeat them.
    const auto page = [&cards](int number) {
        std::string text = pageLine(number, PageState::Sending);
        for (int k = 0; k < 6; ++k)
            text += registerLine(cards[std::size_t(6 * (number - 1) + k)]);
        return text;
    };
    const std::vector<int> page1 = {1, 2, 3, 4, 5, 6}, page2 = {7, 8, 9, 10, 11, 12};
    const std::vector<int> both = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // unconfirmed and awaitingPrinter are separate matters. A page marked Printed is confirmed,
    // but the run still awaits the printer until a state such as PrintedAtPrinter or
    // CanceledAtPrinter comes.
    struct Case
    {
        const char *what;
        std::string body;
        std::vector<int> kept;
        std::vector<int> unconfirmed;
        bool ended;
        std::vector<ReadProblem> problems;
        // Ended with a page the printer has not yet said a word of.
        bool awaitingPrinter = false;
    };
    const Case cases[] = {
        {"printed, then not",
         page(1) + pageLine(1, PageState::Printed) + page(2) + pageLine(2, PageState::Printed)
             + pageLine(1, PageState::NotPrinted) + runEndLine(),
         page2,
         {},
         true,
         {},
         true},
        {"the printer's word on every page",
         page(1) + pageLine(1, PageState::Printed) + page(2) + pageLine(2, PageState::Printed) + runEndLine()
             + pageLine(2, PageState::CanceledAtPrinter) + pageLine(1, PageState::PrintedAtPrinter),
         page1,
         {},
         true,
         {},
         false},
        {"a state of a newer version",
         page(1) + pageLine(1, PageState::Printed) + lines::sealed("pagina;1;smarrita dal corriere") + page(2)
             + pageLine(2, PageState::Printed),
         both,
         page1,
         false,
         {{10,
           "la pagina 1 ha uno stato sconosciuto «smarrita dal corriere», forse di una versione più "
           "recente del programma: le sue cartelle restano in gioco, ma forse non sono state stampate"}}},
        {"a kind of line of a newer version",
         page(1) + lines::sealed("verdetto;1;ok") + pageLine(1, PageState::Printed) + runEndLine(),
         page1,
         {},
         true,
         {{9,
           "riga di un tipo sconosciuto «verdetto», forse di una versione più recente del programma: non è "
           "usata"}},
         true},
        {"a verdict for a page never sent",
         pageLine(2, PageState::Printed) + page(1),
         page1,
         page1,
         false,
         {{2, "la pagina 2 non era stata inviata"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RegisterContents read = readRegister(header + c.body);
        std::vector<int> kept;
        for (const Card &card : read.cards)
            kept.push_back(card.serial);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(read.unconfirmed, c.unconfirmed);
        EXPECT_EQ(read.ended, c.ended);
        EXPECT_EQ(read.problems, c.problems);
        EXPECT_EQ(read.awaitingPrinter, c.awaitingPrinter);
    }
    // Version 1 knew none of it.
    const RegisterContents old
        = readRegister(registerHeader("x") + page(1) + lines::sealed("pagina;1;annullata") + runEndLine());
    EXPECT_EQ(
        old.problems,
        (std::vector<ReadProblem>{{9, "riga di pagina non valida"},
                                  {10, "riga non valida: una cartella ha il numero di serie e 27 caselle"}}));
}

// A game notes how much of a register it read; once the run has gone on,
// the register still starts with it, and that part gives the same cards.
TEST(RegisterTest, AGrownRegisterStillHoldsThePartAGameRead)
{
    const std::vector<Card> cards = test::printedCards(3, 12);
    std::string text = registerHeader(RunOrigin{"x", "w", std::nullopt}) + pageLine(1, PageState::Sending);
    for (int k = 0; k < 6; ++k)
        text += registerLine(cards[std::size_t(k)]);
    // Read while the next line was half written.
    const std::string half = registerLine(cards[6]).substr(0, 30);
    const RegisterContents early = readRegister(text + half);
    // usedBytes stops before the half line. If it counted those 30 bytes, the extent would cover a
    // line that the running program is still going to finish.
    EXPECT_EQ(early.usedBytes, text.size());
    const RegisterExtent extent = extentOf(text + half, early);
    EXPECT_EQ(extent.bytes, text.size());

    // Grows the way a run does, by adding at the end; the bytes of text stay where they were,
    // which is what textAsItWas depends on.
    std::string grown = text + pageLine(1, PageState::Printed) + pageLine(2, PageState::Sending);
    for (int k = 6; k < 18; ++k)
        grown += registerLine(cards[std::size_t(k)]);
    ASSERT_EQ(readRegister(grown).cards.size(), 18u);
    // A string_view owns nothing, so the damage below is done to a copy and this text stays as it
    // is.
    const std::optional<std::string_view> before = textAsItWas(grown, extent);
    ASSERT_TRUE(before);
    EXPECT_EQ(readRegister(*before).cards, early.cards);

    std::string changed = grown;
    // Twenty bytes before the end of the part read lies among the cells of its last card, as the
    // checksum and line end take eleven. The length is unchanged, so comparing lengths would not
    // notice.
    changed[text.size() - 20] ^= 0x01;
    EXPECT_EQ(textAsItWas(changed, extent), std::nullopt);
    // One byte less than the extent: a register that has shrunk cannot hold what the game read.
    EXPECT_EQ(textAsItWas(text.substr(0, text.size() - 1), extent), std::nullopt);
}

TEST(RegisterTest, MergingRefusesClashingSerials)
{
    const std::vector<Card> first = test::printedCards(3, 1); // serials 1..18
    const std::vector<Card> second = test::printedCards(2, 2, 19); // 19..30
    const std::vector<Card> reloaded = test::printedCards(2, 3); // 1..12 again

    std::vector<Card> cards = first;
    // An empty text means that the cards were added; any other result is the message for the user.
    EXPECT_EQ(mergeCards(cards, second), "");
    EXPECT_EQ(cards.size(), 30u);

    const std::vector<Card> before = cards;
    // Serials 1 to 12 clash, and the message names the first and counts the other eleven. The
    // check has to come before anything is added, or a refused merge would leave a mixture behind.
    EXPECT_EQ(mergeCards(cards, reloaded),
              "Il registro ha numeri di serie già presenti (la cartella 1 e altre 11). I numeri di serie "
              "ripartono da 1 ogni volta che si apre il foglio delle cartelle: cartelle stampate in due "
              "aperture diverse non si possono giocare insieme.");
    EXPECT_EQ(cards, before);
    // The same cards again get a message of their own: here serials and numbers both agree, while
    // reloaded has known serials on other numbers.
    EXPECT_EQ(mergeCards(cards, second), "Queste cartelle sono già caricate.");
    EXPECT_EQ(cards, before);

    // Serial 0 clashes with none of the 30 cards, so the refusal must come from the check of the
    // card itself.
    Card invalid = kCard17;
    invalid.serial = 0;
    EXPECT_NE(mergeCards(cards, {invalid}), "");
    EXPECT_EQ(cards, before);
}

TEST(RegisterTest, FingerprintNamesTheCardsAndTheirOrder)
{
    const std::vector<Card> cards = test::printedCards(10, 4);
    // Built twice from the same arguments, so the fingerprint depends on the contents and not on
    // the vector or its address.
    EXPECT_EQ(cardsFingerprint(cards), cardsFingerprint(test::printedCards(10, 4)));
    EXPECT_EQ(cardsFingerprint({}), 0u);

    std::vector<Card> swapped = cards;
    std::swap(swapped[3], swapped[4]);
    Card changed = cards[7];
    // The same fifteen numbers with two rows exchanged: a fingerprint over the set of numbers
    // would miss it.
    std::swap(changed.cells[0], changed.cells[1]);
    std::vector<Card> oneChanged = cards;
    oneChanged[7] = changed;
    std::vector<Card> renumbered = cards;
    // No card of the 60 has serial 300, and the cells stay the same, so this difference lies in
    // the serial alone.
    renumbered[0].serial = 300;
    for (const auto *other : {&swapped, &oneChanged, &renumbered})
        EXPECT_NE(cardsFingerprint(*other), cardsFingerprint(cards));
}

} // namespace
} // namespace tombola::game
