// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fixtures.h"
#include "game/lines.h"
#include "remote/phonegame.h"
#include "remote/protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tombola::remote {
namespace {

using Kind = Request::Kind;

// One row of the table below: a message as a phone would send it, and what parseRequest must make
// of it. A refused message expects empty serials and an empty name, so nothing half-read may come
// back with Kind::Invalid.
struct RequestCase
{
    std::string message;
    Kind kind;
    std::vector<int> serials;
    std::string name;
};

// Runs every message of one table through parseRequest and compares kind, serials and name. To
// cover a new rule of the protocol, add a row rather than a new test.
TEST(PhoneRequests, AreReadStrictlyAndWithinBounds)
{
    // One serial more than a phone may hold, counted up from 1 so that all differ: repeats are
    // dropped, as the second case shows, and a list with repeats might not pass the bound at all.
    // Each number brings its own leading space, hence no space after the command.
    const std::string many = "cartelle" + [] {
        std::string text;
        for (int i = 1; i <= kMaxCardsPerPhone + 1; ++i)
            text += ' ' + std::to_string(i);
        return text;
    }();
    // Accepted rows show what is forgiven: commas, doubled separators and repeats, so "17,18,,  19
    // 17" gives 17, 18, 19 in the order first seen, and names come back in lower case with single
    // spaces. Numbers are not forgiven: 32767 is the last serial taken, and a sign, an exponent or
    // a leading zero refuses the whole message. The bounds on bytes are tested just past their
    // limits through the constants, so the rows follow if these change.
    const std::vector<RequestCase> cases{
        {"cartelle 17 18 19", Kind::Cards, {17, 18, 19}, ""},
        {"cartelle 17,18,,  19 17", Kind::Cards, {17, 18, 19}, ""},
        {"cartelle 32767", Kind::Cards, {32767}, ""},
        {"cartelle 32768", Kind::Invalid, {}, ""},
        {"cartelle 0", Kind::Invalid, {}, ""},
        {"cartelle 017", Kind::Invalid, {}, ""},
        {"cartelle -3", Kind::Invalid, {}, ""},
        {"cartelle 1e3", Kind::Invalid, {}, ""},
        {"cartelle", Kind::Invalid, {}, ""},
        {"cartelle ../../etc/passwd", Kind::Invalid, {}, ""},
        {many, Kind::Invalid, {}, ""},
        {"nome  Maria   Rossi ", Kind::Name, {}, "maria rossi"},
        {"nome Nicolò", Kind::Name, {}, "nicolò"},
        {"nome " + std::string(kMaxNameBytes + 1, 'a'), Kind::Invalid, {}, ""},
        {"nome a\x01b", Kind::Invalid, {}, ""},
        {"nome \xff\xfe", Kind::Invalid, {}, ""},
        {"nome \xc0\xaf", Kind::Invalid, {}, ""}, // an overlong '/'
        {"nome ", Kind::Invalid, {}, ""},
        {"reclamo 17 cinquina", Kind::Claim, {17}, ""},
        {"reclamo 17", Kind::Invalid, {}, ""},
        {"reclamo 17 bingo", Kind::Invalid, {}, ""},
        {"reclamo 17 ambo terno", Kind::Invalid, {}, ""},
        {"RECLAMO 17 ambo", Kind::Invalid, {}, ""},
        {"", Kind::Invalid, {}, ""},
        {"{\"t\":\"cartelle\"}", Kind::Invalid, {}, ""},
        {"cartelle 1" + std::string(kMaxRequestBytes, ' '), Kind::Invalid, {}, ""},
    };
    for (const RequestCase &c : cases) {
        // Cut to 60 bytes because some messages are as long as the bounds they break, and would
        // bury the failure they are meant to identify.
        SCOPED_TRACE(c.message.substr(0, 60));
        const Request request = parseRequest(c.message);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.serials, c.serials);
        EXPECT_EQ(request.name, c.name);
        // A problem is given exactly when the request is invalid, checked both ways: a refusal
        // must have its text, and an accepted request must not carry one.
        EXPECT_EQ(request.problem.empty(), c.kind != Kind::Invalid);
    }
    // The table has no column for the prize, so a claim's prize is checked here on its own.
    EXPECT_EQ(parseRequest("reclamo 17 tombola").prize, game::Prize::Tombola);
}

TEST(PhoneSecret, IsCheckedWholeAndExactly)
{
    // Sixteen bytes become 32 lower-case hexadecimal digits. The values include 0x00 and 1 to 12
    // so that a lost leading zero would show: 1 has to be written "01".
    const std::string secret = secretText({0x00, 0x11, 0xab, 0xff, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(secret, "00df6fdbbfc83b1c7f47b8e7de831415");
    EXPECT_TRUE(isSecretText(secret));
    // 31 digits are too few, and upper case is refused even though it would spell the same bytes:
    // a secret has one written form only.
    EXPECT_FALSE(isSecretText(secret.substr(1)));
    EXPECT_FALSE(isSecretText("0011ABFF0102030405060708090a0b0c"));
    EXPECT_TRUE(sameSecret(secret, secret));
    EXPECT_FALSE(sameSecret(secret, secret.substr(0, 31)));
    EXPECT_FALSE(sameSecret(secret, secret + "0"));
    EXPECT_FALSE(sameSecret(secret, ""));
    // Two empty texts are equal as strings but do not match as secrets, so a secret that was never
    // set cannot be met by sending nothing.
    EXPECT_FALSE(sameSecret("", ""));
    std::string other = secret;
    // Only the last digit changes, from c to d, so a comparison that stopped early would take the
    // two for equal.
    other[31] = 'd';
    EXPECT_FALSE(sameSecret(secret, other));

    const QString a = newSecret();
    const QString b = newSecret();
    EXPECT_TRUE(isSecretText(a.toStdString()));
    EXPECT_NE(a, b);
}

TEST(KeptAddress, ReadsBackOnlyWhatWasWritten)
{
    const KeptAddress kept{"00df6fdbbfc83b1c7f47b8e7de831415", 40123, "192.168.1.5",
                           "partita-2027-01-04_07-00-00-000.txt"};
    const std::string line = keptLine(kept);
    EXPECT_EQ(readKept(line), kept);
    EXPECT_FALSE(readKept(line.substr(0, line.size() - 1))); // no end of line: cut short
    // Whatever digit stands there, it is replaced by a different one, so the line is certain to
    // differ from what was written while keeping its length and its line end.
    std::string damaged = line;
    damaged[12] = damaged[12] == '0' ? '1' : '0';
    EXPECT_FALSE(readKept(damaged));
    // keptLine writes these values without objecting, so it is the reader that has to refuse a
    // malformed secret or a zero, even in a line that arrives undamaged.
    EXPECT_FALSE(readKept(keptLine({"short", 40123, "127.0.0.1", ""})));
    EXPECT_FALSE(readKept(keptLine({kept.secret, 0, "127.0.0.1", ""})));
    EXPECT_FALSE(readKept(""));
}

// A card whose rows are 1-5 of their decades, so that a test knows what
// each draw does.
game::Game smallGame()
{
    // The two cards share no number, so a draw touches one card at most. 52 and 62 are both in the
    // second row of card 17, and 90 is in the second row of card 18; the tests below rely on these
    // places.
    return game::Game({test::cardOf(17, {{1, 11, 21, 31, 41}, {2, 52, 62, 72, 82}, {3, 13, 23, 33, 43}}),
                       test::cardOf(18, {{4, 14, 24, 34, 44}, {6, 55, 65, 75, 90}, {7, 17, 27, 37, 47}})},
                      game::GameOptions{false, false, false});
}

// The order of the steps matters: the same claim for card 17 is judged before the draws, after
// them, and once the win is set aside, and gets a different answer each time.
TEST(PhoneClaims, AreJudgedByTheGame)
{
    game::Game game = smallGame();
    EXPECT_EQ(checkClaim(game, 99, game::Prize::Ambo).text, "Cartella 99: non è in gioco");
    EXPECT_EQ(checkClaim(game, 17, game::Prize::Ambo).text,
              "Cartella 17: non valida, la riga migliore ha 0 numeri estratti su 2");
    // Two numbers of one row make the ambo for card 17, while card 18 stays at 0 of 2 and shows
    // that a claim is judged on its own card.
    game.draw(52);
    game.draw(62);
    const Verdict valid = checkClaim(game, 17, game::Prize::Ambo);
    EXPECT_TRUE(valid.valid);
    EXPECT_EQ(valid.text, "Cartella 17, riga 2: valida");
    const Verdict other = checkClaim(game, 18, game::Prize::Ambo);
    EXPECT_FALSE(other.valid);
    EXPECT_EQ(other.text, "Cartella 18: non valida, la riga migliore ha 0 numeri estratti su 2");
    // The prize in play is still the ambo, so a cinquina is refused for being the wrong prize, and
    // the text names the one being played instead of counting numbers.
    EXPECT_FALSE(checkClaim(game, 17, game::Prize::Cinquina).valid);
    EXPECT_EQ(checkClaim(game, 17, game::Prize::Cinquina).text,
              "Cartella 17: cinquina non è il premio in gioco, ora si gioca ambo");
    game.setAside();
    // Set aside: the row has its two numbers, but no longer plays the ambo.
    EXPECT_EQ(checkClaim(game, 17, game::Prize::Ambo).text,
              "Cartella 17, riga 2: non valida, la riga ha già concorso a questo premio");
}

TEST(PhoneMessages, AreValidJsonWithTheGameInThem)
{
    game::Game game = smallGame();
    // 52 and 62 win the ambo for row 2 of card 17; confirming it puts it among the prizes won and
    // moves play on to the terno. The 90 comes afterwards, so the last number drawn is not one of
    // the winning ones.
    for (const int n : {52, 62})
        game.draw(n);
    game.confirm();
    game.draw(90);
    // The phrase holds quotes and a tag to try the escaping, and the colours include ones with
    // leading zeros: 0x0000ff has to come out as "#0000ff", six digits long.
    PageStyle style
        = pageStyle(game::RunStyle{"Buon \"Natale\" <b>", 0x123456, {0xff0000, 0x00ff00, 0x0000ff}});
    const QByteArray state = QByteArray::fromStdString(stateMessage(game, style, 7));
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(state, &error).object();
    // Stops here on a parse error, since the object would then be empty and every check below
    // would fail for that one reason.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << state.constData();
    EXPECT_EQ(object[QStringLiteral("estratti")].toArray(), (QJsonArray{52, 62, 90}));
    EXPECT_EQ(object[QStringLiteral("ultimo")].toInt(), 90);
    // The 7 is the value handed to stateMessage, not a count of the game's cards, of which there
    // are two.
    EXPECT_EQ(object[QStringLiteral("carte")].toInt(), 7);
    EXPECT_EQ(object[QStringLiteral("smorfia")].toString(), QStringLiteral("La paura"));
    EXPECT_EQ(object[QStringLiteral("premio")].toString(), QStringLiteral("terno"));
    EXPECT_FALSE(object[QStringLiteral("attesa")].toBool());
    const QJsonObject won = object[QStringLiteral("vinti")].toArray().first().toObject();
    EXPECT_EQ(won[QStringLiteral("premio")].toString(), QStringLiteral("ambo"));
    EXPECT_EQ(won[QStringLiteral("vincitori")].toArray(),
              (QJsonArray{QStringLiteral("Cartella 17, riga 2")}));
    const QJsonObject look = object[QStringLiteral("stile")].toObject();
    EXPECT_EQ(look[QStringLiteral("frase")].toString(), QStringLiteral("Buon \"Natale\" <b>"));
    EXPECT_FALSE(state.contains("<b>")); // never markup, even inside a string
    EXPECT_EQ(look[QStringLiteral("colore")].toString(), QStringLiteral("#123456"));
    EXPECT_EQ(look[QStringLiteral("righe")].toArray(),
              (QJsonArray{QStringLiteral("#ff0000"), QStringLiteral("#00ff00"), QStringLiteral("#0000ff")}));

    // Card 18 is in the game and 5 is not: an unknown serial is listed apart and does not spoil
    // the answer for the others.
    const QJsonObject cards
        = QJsonDocument::fromJson(QByteArray::fromStdString(cardsMessage(game, {18, 5}))).object();
    EXPECT_EQ(cards[QStringLiteral("sconosciute")].toArray(), (QJsonArray{5}));
    const QJsonObject card = cards[QStringLiteral("cartelle")].toArray().first().toObject();
    EXPECT_EQ(card[QStringLiteral("serie")].toInt(), 18);
    // A row is sent as nine columns, with 0 for an empty cell. 6 stands in the first, 55, 65 and
    // 75 in the sixth to eighth, and 90 shares the last column with the eighties.
    EXPECT_EQ(card[QStringLiteral("righe")].toArray()[1].toArray(),
              (QJsonArray{6, 0, 0, 0, 0, 55, 65, 75, 90}));

    // Bytes that are not UTF-8 never reach the page as such.
    const std::string odd = jsonString("a\xff\"\n");
    EXPECT_EQ(odd, "\"a\\ufffd\\\"\\u000a\"");
}

TEST(PhoneAssignments, GiveEachCardToOneName)
{
    const game::Game game = smallGame();
    Assignments assignments;
    // assign answers with an empty text on success and with the reason otherwise, so the empty
    // string here means that the card was given.
    EXPECT_EQ(assignments.assign("Maria", {17}, game), "");
    EXPECT_EQ(assignments.cardsOf("  maria "), std::vector<int>{17});
    // Giving 17 to Gino takes it away from Maria without an error: the latest assignment wins, and
    // her list is left empty.
    EXPECT_EQ(assignments.assign("Gino", {17, 18}, game), "");
    EXPECT_TRUE(assignments.cardsOf("maria").empty());
    EXPECT_EQ(assignments.assign("Gino", {19}, game), "Cartella 19 non è in gioco");
    // The refused card 19 has left Gino's earlier cards as they were, and the name is matched
    // whatever its case.
    EXPECT_EQ(assignments.cardsOf("GINO"), (std::vector<int>{17, 18}));
    EXPECT_FALSE(assignments.assign("", {17}, game).empty());
}

// The cards assigned to names, kept with the address: read back only as
// this board wrote them for this game, and nothing at all from a text that
// is damaged, cut short, of another game or of something else.
TEST(KeptAssignments, ReadBackOnlyAsWrittenForTheirGame)
{
    const game::Game game(test::printedCards(2, 5), game::GameOptions{false, false, false}); // cards 1-12
    const std::string journal = "partita-2027-01-04_07-00-00-000.txt";
    Assignments assigned;
    // The names are chosen to strain the format: a doubled space, the semicolon that separates the
    // fields, a percent sign and a letter outside ASCII. Each must survive being written and read
    // back.
    ASSERT_EQ(assigned.assign("Nonna  Pina", {3, 4}, game), "");
    ASSERT_EQ(assigned.assign("Gi;no 100%", {12}, game), "");
    ASSERT_EQ(assigned.assign("Nicolò", {1, 2, 5, 6, 7, 8, 9, 10, 11}, game), "");
    const std::map<std::string, std::vector<int>> all = assigned.all();
    const KeptAddress kept{"00df6fdbbfc83b1c7f47b8e7de831415", 40123, "192.168.1.5", journal};
    const std::string address = keptLine(kept);
    const std::string lines = assignedLines(assigned, journal);
    EXPECT_EQ(readKept(address + lines), kept); // the address reads as before

    // Builds a properly sealed line from any fields, so that the cases below are refused for what
    // the line says and not for a broken seal.
    const auto line = [&journal](std::string_view name, std::string_view serials, std::string tag = "nomi") {
        return game::lines::sealed(tag + ';' + journal + ';' + std::string(name) + ';'
                                   + std::string(serials));
    };
    std::string damaged = lines;
    // Flips the lowest bit of one byte in the middle, leaving the length and the line ends alone.
    damaged[lines.size() / 2] ^= 0x01;
    std::string many;
    for (int serial = 1; serial <= kMaxCardsPerPhone + 1; ++serial)
        many += (serial > 1 ? " " : "") + std::to_string(serial);
    const std::string longJournal(kMaxKeptBytes / 2, 'p');
    const std::string longLine = game::lines::sealed("nomi;" + longJournal + ";gino;3");

    // The journal is the one the reader is told to expect, which may differ from the one written
    // in the text; that is how the lines of another game are tried.
    struct Case
    {
        std::string what;
        std::string text;
        std::map<std::string, std::vector<int>> read;
        std::string journal;
    };
    // Stands both for a text that is refused and for one with nothing in it: readAssigned gives
    // the same empty result, with no separate sign of an error.
    const std::map<std::string, std::vector<int>> none;
    // One bad line empties the whole result: with 5 under both gino and pina, neither name is
    // read, not even pina's 6. A card that is not in play is the milder case, costing only the
    // name that lists it.
    const std::vector<Case> cases{
        {"after the address", address + lines, all, journal},
        {"alone", lines, all, journal},
        {"as they are documented",
         line("maria rossi", "3 4") + line("gino", "12"),
         {{"maria rossi", {3, 4}}, {"gino", {12}}},
         journal},
        {"an older file: the address alone", address, none, journal},
        {"nothing assigned", "", none, journal},
        {"another game's", address + lines, none, "partita-2027-01-05_07-00-00-000.txt"},
        {"cut short", (address + lines).substr(0, address.size() + lines.size() - 1), none, journal},
        {"damaged", address + damaged, none, journal},
        {"the address after the names", lines + address, none, journal},
        {"a line of something else", lines + line("gino", "5", "cartella"), none, journal},
        {"not sealed at all", "nomi;" + journal + ";gino;5\n", none, journal},
        {"a name not as it is compared", line("Gino", "5"), none, journal},
        {"an empty name", line("", "5"), none, journal},
        {"a name too long", line(std::string(kMaxNameBytes + 1, 'a'), "5"), none, journal},
        {"a name twice", line("gino", "5") + line("gino", "6"), none, journal},
        {"a card under two names", line("gino", "5") + line("pina", "5 6"), none, journal},
        {"a card twice", line("gino", "5 5"), none, journal},
        {"too many cards", line("gino", many), none, journal},
        {"no cards", line("gino", ""), none, journal},
        {"a serial out of bounds", line("gino", "32768"), none, journal},
        {"a serial 0", line("gino", "0"), none, journal},
        {"a serial with a leading zero", line("gino", "05"), none, journal},
        {"serials not separated as written", line("gino", "5  6"), none, journal},
        {"serials separated by commas", line("gino", "5,6"), none, journal},
        {"a field more", line("gino", "5;6"), none, journal},
        // The game does not hold card 99: that name alone is left out.
        {"a card not in play", line("gino", "5 99") + line("pina", "6"), {{"pina", {6}}}, journal},
        {"long, within bounds", longLine, {{"gino", {3}}}, longJournal},
        {"longer than kept files are",
         game::lines::sealed("nomi;" + std::string(kMaxKeptBytes, 'p') + ";gino;3"), none,
         std::string(kMaxKeptBytes, 'p')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readAssigned(c.text, c.journal, game).all(), c.read);
    }
    // With no names there are no lines at all, so the kept text is then the address alone, which
    // the cases above read as nothing assigned.
    EXPECT_EQ(assignedLines(Assignments(), journal), "");
}

} // namespace
} // namespace tombola::remote
