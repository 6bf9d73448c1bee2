// SPDX-License-Identifier: GPL-3.0-or-later
// The registers the board reads and the game it keeps in its journal:
// whatever the board has shown comes back after the program ends, and a
// journal that cannot be written never passes for one that was.
#include "board/registers.h"
#include "board/session.h"
#include "board/texts.h"

#include "board/board_fixture.h"
#include "game/appendfile.h"
#include "support/file_size_limit.h"
#include "support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tombola::board {
namespace {

using testing::BoardFolder;

// Draws every number in order, confirming each prize as it comes, until
// the game has made this many draws.
void play(GameSession &session, int draws, const std::vector<int> &order)
{
    // The count is checked before a prize is confirmed, so a prize won by the last draw asked for
    // is still pending when this returns. If the order runs out first, the loop ends with such a
    // prize pending too.
    for (int number : order) {
        if (static_cast<int>(session.game().draws().size()) >= draws || session.game().finished())
            return;
        // Confirming can end the game, so it is checked once more before the next number is drawn.
        if (!session.game().pendingWinners().empty()) {
            ASSERT_TRUE(session.confirm().done());
            if (session.game().finished())
                return;
        }
        ASSERT_TRUE(session.draw(number).done()) << number;
    }
}

// One more step of the game: the pending prize confirmed, or the first
// number of the order not drawn yet.
Outcome nextEvent(GameSession &session, const std::vector<int> &order)
{
    // The step is chosen from the state of the game, not from a position in the order, so it works
    // just as well on a resumed session or after an undo.
    if (!session.game().pendingWinners().empty())
        return session.confirm();
    for (const int number : order) {
        if (!session.game().isDrawn(number))
            return session.draw(number);
    }
    // Reached when no prize is pending and every number of the order is out. A refusal makes a
    // caller that expects an event to be made fail instead of passing quietly.
    return {Outcome::Kind::Refused, {}};
}

std::vector<int> shuffledNumbers(unsigned seed)
{
    std::vector<int> order;
    for (int n = 1; n <= 90; ++n)
        order.push_back(n);
    // The engine gives the same sequence everywhere, but how std::shuffle uses it is up to the
    // standard library: a seed repeats its order with one library and may give another order with
    // a different one.
    std::mt19937 engine(seed);
    std::shuffle(order.begin(), order.end(), engine);
    return order;
}

// EXPECT rather than ASSERT, so that one run shows every part that differs. The pending winners
// are compared as well, since a game may be saved between a winning draw and its confirmation.
void expectSameGame(const game::Game &a, const game::Game &b)
{
    EXPECT_EQ(a.draws(), b.draws());
    EXPECT_EQ(a.awarded(), b.awarded());
    EXPECT_EQ(a.pendingWinners(), b.pendingWinners());
    EXPECT_EQ(a.currentPrize(), b.currentPrize());
    EXPECT_EQ(a.options(), b.options());
    EXPECT_EQ(a.cards(), b.cards());
}

TEST(Registers, TheLatestRunIsTheOneWrittenLast)
{
    BoardFolder folder;
    EXPECT_EQ(latestRegister(folder.registers), QString());
    const auto cards = test::printedCards(2, 1);
    // The names run against the times: b.csv is written first and a.csv second, so sorting by name
    // cannot pass for sorting by time.
    const QString older = testing::writeRegister(folder.registers + "/b.csv", cards);
    // Without a pause both files could carry the same modification time, and neither would be the
    // latest.
    QThread::msleep(20);
    const QString newer = testing::writeRegister(folder.registers + "/a.csv", cards);
    EXPECT_EQ(latestRegister(folder.registers), QFileInfo(newer).absoluteFilePath());
    // Touched again, the other one is the latest.
    QThread::msleep(20);
    // Now b.csv has to win where a.csv did before, which no fixed order of names could give.
    testing::writeRegister(older, cards);
    EXPECT_EQ(latestRegister(folder.registers), QFileInfo(older).absoluteFilePath());
    // Only registers count, not whatever else lies in the folder.
    QThread::msleep(20);
    // The content is that of a real register and the file is the newest in the folder, so only its
    // name can keep it out.
    testing::writeRegister(folder.registers + "/copia.txt", cards);
    EXPECT_EQ(latestRegister(folder.registers), QFileInfo(older).absoluteFilePath());
}

// A register as a print run of a sheet window writes it (version 2).
QString writeWindowRun(const QString &path, const std::string &window, const std::vector<game::Card> &cards)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string text = game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", window, std::nullopt});
    for (const game::Card &card : cards)
        text += game::registerLine(card);
    text += game::runEndLine();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    file.close();
    QThread::msleep(20); // the next file is written later, as the runs are
    return QFileInfo(path).absoluteFilePath();
}

// Print, then print again in the same sheet window: both runs play, the
// serials of the second going on from the first; a run of another window
// (its serials start at 1 again) does not join them.
TEST(Registers, EveryRunOfTheLatestSheetWindowPlays)
{
    BoardFolder folder;
    EXPECT_TRUE(latestWindowRegisters(folder.registers).isEmpty());
    writeWindowRun(folder.registers + "/registro-a.csv", "altra", test::printedCards(2, 1));
    const QString first
        = writeWindowRun(folder.registers + "/registro-b.csv", "questa", test::printedCards(4, 2));
    const QString second
        = writeWindowRun(folder.registers + "/registro-c.csv", "questa", test::printedCards(4, 3, 25));
    EXPECT_EQ(latestWindowRegisters(folder.registers), (QStringList{first, second}));
    const LoadedCards loaded = loadRegisters(latestWindowRegisters(folder.registers));
    EXPECT_TRUE(loaded.problems.isEmpty()) << loaded.problems.join('\n').toStdString();
    ASSERT_EQ(loaded.set.cards.size(), 48u);
    EXPECT_EQ(loaded.set.cards.front().serial, 1);
    EXPECT_EQ(loaded.set.cards.back().serial, 48);
    EXPECT_EQ(cardSetText(loaded.set, false), QStringLiteral("Registro: 2 stampe, 48 cartelle: 1-48"));

    // A register of the first version says no window: it plays alone.
    const QString old
        = testing::writeRegister(folder.registers + "/registro-d.csv", test::printedCards(1, 4));
    EXPECT_EQ(latestWindowRegisters(folder.registers), (QStringList{QFileInfo(old).absoluteFilePath()}));
}

// A board opened while a run prints: the register is known to be still
// written (its writer holds the lock), and said so, not taken for a run
// cut off; once the writer is gone, what is left is a run cut off.
TEST(Registers, ARunStillPrintingIsToldAsSuch)
{
    BoardFolder folder;
    QDir().mkpath(folder.registers);
    const QString path = folder.registers + "/registro.csv";
    const std::vector<game::Card> cards = test::printedCards(2, 5);
    {
        game::AppendFile writer(std::filesystem::path(path.toStdU16String()),
                                game::AppendFile::Opening::CreateNew);
        ASSERT_TRUE(writer.lockForWriting());
        std::string text = game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", "w", std::nullopt})
            + game::pageLine(1, game::PageState::Sending);
        for (std::size_t k = 0; k < 6; ++k)
            text += game::registerLine(cards[k]);
        text += game::pageLine(1, game::PageState::Printed) + game::pageLine(2, game::PageState::Sending);
        for (std::size_t k = 6; k < 12; ++k)
            text += game::registerLine(cards[k]);
        writer.append(text);

        const LoadedCards printing = loadRegisters({path});
        EXPECT_EQ(printing.stillPrinting, QStringList{path});
        EXPECT_EQ(printing.set.cards.size(), 12u);
        EXPECT_EQ(
            printing.problems,
            QStringList{
                "registro.csv: la stampa è ancora in corso: sono in gioco le 12 cartelle inviate finora alla "
                "stampante; le altre entrano in gioco man mano che vengono stampate"});
    }
    const LoadedCards cut = loadRegisters({path});
    EXPECT_TRUE(cut.stillPrinting.isEmpty());
    ASSERT_EQ(cut.problems.size(), 1);
    EXPECT_TRUE(
        cut.problems[0].startsWith("registro.csv: la stampa si è interrotta mentre si inviava una pagina"));
}

TEST(Registers, APageCutOffWhileSentPlaysAndIsNamed)
{
    BoardFolder folder;
    const auto cards = test::printedCards(2, 4);
    std::string text = game::registerHeader("2026-12-18 21:05:33");
    for (int page = 1; page <= 2; ++page) {
        text += game::pageLine(page, game::PageState::Sending);
        // Page 1 takes cards[0] to cards[5]. Page 2 takes cards[6] to cards[11], which are serials
        // 7 to 12, the range the message below must name.
        for (int k = 0; k < 6; ++k)
            text += game::registerLine(cards[std::size_t(6 * (page - 1) + k)]);
        // Page 2 is left at Sending with all its six cards written: that is the mark of a run cut
        // off while the page was on its way.
        if (page == 1)
            text += game::pageLine(page, game::PageState::Printed);
    }
    QDir().mkpath(folder.registers);
    QFile file(folder.registers + "/run.csv");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    file.close();

    const LoadedCards loaded = loadRegisters({file.fileName()});
    // All twelve cards play, those of the doubtful page included; the page only adds a warning.
    EXPECT_EQ(loaded.set.cards, cards);
    EXPECT_EQ(
        loaded.problems,
        QStringList{QStringLiteral("run.csv: la stampa si è interrotta mentre si inviava una pagina: le "
                                   "cartelle da 7 a 12 sono in gioco, ma forse non sono state stampate")});
}

TEST(Registers, DamagedLinesAreNamedAndTheOtherCardsPlay)
{
    BoardFolder folder;
    const auto cards = test::printedCards(3, 2); // 18 cards, lines 2 to 19
    const QString file = testing::writeRegister(folder.registers + "/run.csv", cards);
    testing::replaceLine(file, 5, "4;garbage");
    testing::replaceLine(file, 12, QByteArray());
    const LoadedCards loaded = loadRegisters({file});
    EXPECT_EQ(loaded.set.cards.size(), 16u);
    EXPECT_EQ(loaded.set.files, QStringList{QFileInfo(file).absoluteFilePath()});
    EXPECT_EQ(loaded.set.runStart, QStringLiteral("2026-12-18 21:05:33"));
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(loaded.problems.size(), 2);
    EXPECT_TRUE(loaded.problems[0].startsWith(QStringLiteral("run.csv, riga 5: ")))
        << loaded.problems[0].toStdString();
    EXPECT_TRUE(loaded.problems[1].startsWith(QStringLiteral("run.csv, riga 12: ")))
        << loaded.problems[1].toStdString();
    EXPECT_EQ(
        cardSetText(loaded.set, true),
        QStringLiteral("Registro: stampa del 2026-12-18 21:05:33 — 16 cartelle e i blocchi del tabellone"));
}

TEST(Registers, FilesThatCannotPlayAreRefusedWithTheirReason)
{
    BoardFolder folder;
    const QString missing = folder.registers + "/gone.csv";
    // Opening a QFile for writing does not create its folder.
    QDir().mkpath(folder.registers);
    QFile other(folder.registers + "/note.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("lista della spesa\nuova\n");
    other.close();
    const QString first = testing::writeRegister(folder.registers + "/1.csv", test::printedCards(1, 3));
    // A second run from another load of the sheet window starts at serial
    // 1 again: its cards cannot play beside the first's.
    const QString clash = testing::writeRegister(folder.registers + "/2.csv", test::printedCards(1, 4));
    // Serials 7 to 12 follow the first run's 1 to 6, so these two runs can play together.
    const QString next = testing::writeRegister(folder.registers + "/3.csv", test::printedCards(1, 5, 7));
    // The order counts: the first run is already in when the clashing one comes, so it is the
    // later file that is refused. Refusals and problems are expected in the order of this list.
    const LoadedCards loaded = loadRegisters({missing, other.fileName(), first, clash, next});
    EXPECT_EQ(loaded.set.cards.size(), 12u);
    EXPECT_EQ(loaded.set.files.size(), 2);
    EXPECT_EQ(loaded.refused, (QStringList{missing, other.fileName(), clash}));
    ASSERT_EQ(loaded.problems.size(), 3);
    EXPECT_TRUE(loaded.problems[0].startsWith(QStringLiteral("gone.csv: ")));
    EXPECT_TRUE(loaded.problems[1].startsWith(QStringLiteral("note.txt")));
    EXPECT_TRUE(loaded.problems[2].startsWith(QStringLiteral("2.csv: ")));
    // The run start shown is one register's, and the other accepted file is only counted. The
    // cards are the total of both, 6 + 6 = 12.
    EXPECT_EQ(cardSetText(loaded.set, false),
              QStringLiteral("Registro: stampa del 2026-12-18 21:05:33 (e altri 1 registri) — 12 cartelle"));
    EXPECT_EQ(cardSetText({}, true), QStringLiteral("Nessun registro: giocano i soli blocchi del tabellone"));
}

// GoogleTest builds a new fixture for each test, so every test has its own folder, with a register
// of 13 sheets of six cards, 78 in all, and no journals yet.
class Session : public ::testing::Test
{
protected:
    BoardFolder folder;
    CardSet cards;

    void SetUp() override
    {
        // The register has to stay on disk under this path: finding an unfinished game reads its
        // cards again from there.
        const QString file
            = testing::writeRegister(folder.registers + "/run.csv", test::printedCards(13, 11));
        cards = loadRegisters({file}).set;
        ASSERT_EQ(cards.cards.size(), 78u);
    }
};

TEST_F(Session, ARestartFindsTheGameExactlyAsItStood)
{
    const std::vector<int> order = shuffledNumbers(1);
    // The folder is shared by all four rounds, so from the second on it also holds the unfinished
    // journals of the earlier ones, and the search must pick the latest.
    for (const int draws : {1, 7, 30, 61}) {
        SCOPED_TRACE(draws);
        GameSession session(folder.journals);
        session.start(cards, {true, true});
        EXPECT_EQ(session.journalPath(), QString()); // nothing written before the first draw
        play(session, draws, order);
        if (draws == 30) {
            // The 30th draw is taken back and the last number of the order, surely not among the
            // first 30, takes its place. The game still has 30 draws, but no longer the first 30
            // of the order.
            ASSERT_TRUE(session.undo().done());
            ASSERT_TRUE(session.draw(order[89]).done());
        }
        // The session is still open here, as it would be if the program died: each event must
        // already be in the file without any closing step.
        const std::optional<Unfinished> found = findUnfinished(folder.journals);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->journal, session.journalPath());
        EXPECT_EQ(found->drawn, static_cast<int>(session.game().draws().size()));
        EXPECT_TRUE(found->contents.problems.empty());
        ASSERT_TRUE(found->game) << found->problem.toStdString();
        expectSameGame(*found->game, session.game());

        // Resumed, the game goes on in the same journal.
        GameSession resumed(folder.journals);
        resumed.resume(*found);
        expectSameGame(resumed.game(), session.game());
        // Only the resumed session moves on; the first one stays one event behind, so the check
        // after this compares with the resumed game.
        ASSERT_TRUE(nextEvent(resumed, order).done());
        EXPECT_EQ(resumed.journalPath(), session.journalPath());
        const std::optional<Unfinished> after = findUnfinished(folder.journals);
        ASSERT_TRUE(after && after->game);
        expectSameGame(*after->game, resumed.game());
    }
}

TEST_F(Session, NothingToResumeBeforeTheFirstDrawOrAfterTheEnd)
{
    GameSession session(folder.journals);
    session.start(cards, {});
    EXPECT_FALSE(findUnfinished(folder.journals));
    ASSERT_TRUE(session.draw(5).done());
    ASSERT_TRUE(session.undo().done());
    // The draw and its undo were both made, yet with no number left out there is no game worth
    // offering.
    EXPECT_FALSE(findUnfinished(folder.journals)); // nothing out
    play(session, 90, shuffledNumbers(2));
    // A prize won by the very last draw is still pending after play. A refused confirmation ends
    // the test, so this cannot loop for ever.
    while (!session.game().finished())
        ASSERT_TRUE(session.confirm().done());
    EXPECT_FALSE(findUnfinished(folder.journals));
}

TEST_F(Session, RefusalsLeaveTheJournalAlone)
{
    GameSession session(folder.journals);
    session.start(cards, {});
    EXPECT_EQ(session.undo().kind, Outcome::Kind::Refused);
    EXPECT_EQ(session.confirm().kind, Outcome::Kind::Refused);
    ASSERT_TRUE(session.draw(47).done());
    const Outcome twice = session.draw(47);
    EXPECT_EQ(twice.kind, Outcome::Kind::Refused);
    EXPECT_EQ(twice.message, QStringLiteral("Il 47 è già estratto."));
    EXPECT_EQ(session.draw(8).done(), true);
    // The article follows the Italian sound of the number: "Il 47", but "L'8" before the vowel of
    // "otto".
    EXPECT_EQ(session.draw(8).message, QStringLiteral("L'8 è già estratto."));
    EXPECT_EQ(session.draw(0).kind, Outcome::Kind::Refused);
    EXPECT_EQ(session.draw(91).kind, Outcome::Kind::Refused);
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    EXPECT_EQ(found->game->draws(), (std::vector<int>{47, 8}));
    // Two events for the two draws that were made: none of the six refused calls left a line
    // behind.
    EXPECT_EQ(found->contents.events.size(), 2u);
}

// A refused number is told by the game's own reason, whichever others
// hold too: a number drawn already while a prize waits, or after the end,
// is told as the prize waiting or the game over.
TEST_F(Session, ARefusalGivesTheGamesOwnReason)
{
    const QString awaiting = QStringLiteral("Prima si conferma il premio dell'ultima estrazione.");
    const QString over = QStringLiteral("La partita è finita: «Nuova partita» per giocarne un'altra.");
    GameSession session(folder.journals);
    session.start(cards, {});
    const std::vector<int> order = shuffledNumbers(3);
    int first = 0;
    for (const int number : order) {
        ASSERT_TRUE(session.draw(number).done());
        first = first == 0 ? number : first;
        if (!session.game().pendingWinners().empty())
            break;
    }
    ASSERT_FALSE(session.game().pendingWinners().empty());
    const int fresh
        = *std::find_if(order.begin(), order.end(), [&](int n) { return !session.game().isDrawn(n); });
    const std::size_t events = session.game().draws().size();
    EXPECT_EQ(session.draw(first).message, awaiting);
    EXPECT_EQ(session.draw(fresh).message, awaiting);
    EXPECT_EQ(session.draw(0).message,
              QStringLiteral("Il numero 0 non è sul tabellone: i numeri vanno da 1 a 90."));

    while (!session.game().finished())
        ASSERT_TRUE(nextEvent(session, order).done());
    EXPECT_EQ(session.draw(first).message, over);
    EXPECT_EQ(session.draw(91).message,
              QStringLiteral("Il numero 91 non è sul tabellone: i numeri vanno da 1 a 90."));
    EXPECT_GT(session.game().draws().size(), events);
}

// A new game in place of one left unfinished is journaled at once: the game
// left is no longer offered, even before the new game's first draw. Where
// no journal can be made the new game starts all the same, and says so.
TEST_F(Session, AGameStartedInsteadOfAnotherIsJournaledAtOnce)
{
    GameSession session(folder.journals);
    session.start(cards, {});
    ASSERT_TRUE(session.draw(47).done());
    ASSERT_TRUE(findUnfinished(folder.journals));
    EXPECT_TRUE(session.startInstead(cards, {}).done());
    EXPECT_FALSE(session.journalPath().isEmpty());
    EXPECT_FALSE(findUnfinished(folder.journals));
    EXPECT_EQ(folder.journalFiles().size(), 2);
    // The new game goes on in the journal made for it.
    ASSERT_TRUE(session.draw(8).done());
    EXPECT_EQ(folder.journalFiles().size(), 2);
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    EXPECT_EQ(found->game->draws(), std::vector<int>{8});

    QFile notAFolder(folder.root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    GameSession nowhere(notAFolder.fileName());
    nowhere.start(cards, {});
    const Outcome outcome = nowhere.startInstead(cards, {});
    EXPECT_EQ(outcome.kind, Outcome::Kind::NotSaved);
    EXPECT_TRUE(
        outcome.message.startsWith(QStringLiteral("Il giornale della partita non si può scrivere: ")));
    EXPECT_TRUE(nowhere.game().draws().empty());
    EXPECT_EQ(nowhere.cards().cards.size(), cards.cards.size());
}

// The journal's tail was torn by a power cut: the game resumes from what
// is whole, and goes on in a new journal so nothing is written after the
// damage.
TEST_F(Session, ADamagedTailResumesTheWholePartInANewJournal)
{
    const std::vector<int> order = shuffledNumbers(3);
    QString first;
    {
        // The block ends the session before the file is cut, so nothing holds the journal open any
        // more.
        GameSession session(folder.journals);
        session.start(cards, {});
        play(session, 12, order);
        first = session.journalPath();
    }
    const std::size_t whole = findUnfinished(folder.journals)->contents.events.size();
    QFile journal(first);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file before it could be
    // shortened.
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    ASSERT_TRUE(journal.resize(journal.size() - 2)); // the last line loses its end
    journal.close();

    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    ASSERT_EQ(found->contents.problems.size(), 1u);
    EXPECT_EQ(found->contents.events.size(), whole - 1);
    GameSession resumed(folder.journals);
    resumed.resume(*found);
    // No path yet: the new journal is begun by the next event, not by resuming.
    EXPECT_EQ(resumed.journalPath(), QString());
    ASSERT_TRUE(nextEvent(resumed, order).done());
    EXPECT_NE(resumed.journalPath(), first);
    const std::optional<Unfinished> again = findUnfinished(folder.journals);
    ASSERT_TRUE(again && again->game);
    // Both journals are now in the folder, and the search must prefer the new one to the damaged
    // one it continues.
    EXPECT_EQ(again->journal, resumed.journalPath());
    EXPECT_TRUE(again->contents.problems.empty());
    expectSameGame(*again->game, resumed.game());
}

// The next step of a game whose prizes are taken in turn by each of the
// host's answers: set aside, then confirmed.
Outcome nextEventAnswering(GameSession &session, const std::vector<int> &order, bool &setAsideNext)
{
    if (!session.game().pendingWinners().empty()) {
        setAsideNext = !setAsideNext;
        return setAsideNext ? session.setAside() : session.confirm();
    }
    return nextEvent(session, order);
}

// The disk fills up (here the process may write no more bytes than the
// journal has, or than a few bytes before any journal is made): draws,
// confirmations and set-asides are taken all the same, each told as
// unjournaled for want of room. The journal on the disk stops at its last
// written event and resumes the game as it was then, and nothing half
// made is left. Once there is room, the next event writes the events
// taken meanwhile before it, in the same journal, which holds the whole
// game again.
TEST_F(Session, AFullDiskPlaysOnAndTheJournalCatchesUp)
{
    struct Case
    {
        const char *name;
        int drawsBefore; // written while there was room
    };
    for (const Case &c : {Case{"in the middle of a journal", 5}, Case{"before the first event", 0}}) {
        SCOPED_TRACE(c.name);
        BoardFolder here;
        const std::vector<int> order = shuffledNumbers(4);
        GameSession session(here.journals);
        session.start(cards, {});
        play(session, c.drawsBefore, order);
        const game::Game before = session.game();
        const QString first = session.journalPath();

        bool setAsideNext = false;
        std::size_t setAsides = 0;
        {
            const testing::FileSizeLimit full(c.drawsBefore > 0 ? QFileInfo(first).size() : 10);
            if (!full.active())
                GTEST_SKIP() << "no limit of file sizes on this system";
            for (int events = 0; events < 14 || setAsides == 0; ++events) {
                ASSERT_LT(events, 60) << "no prize to set aside";
                const std::size_t draws = session.game().draws().size();
                const bool pending = !session.game().pendingWinners().empty();
                const Outcome outcome = nextEventAnswering(session, order, setAsideNext);
                ASSERT_EQ(outcome.kind, Outcome::Kind::Unjournaled) << events;
                EXPECT_EQ(outcome.trouble, game::FileTrouble::NoRoom);
                EXPECT_TRUE(outcome.message.startsWith(
                    QStringLiteral("Il giornale della partita non si può scrivere")));
                // Taken: the draw is out, the prize answered.
                if (pending) {
                    EXPECT_TRUE(session.game().pendingWinners().empty());
                } else {
                    EXPECT_EQ(session.game().draws().size(), draws + 1);
                }
                setAsides = session.game().setAsides().size();
            }
            EXPECT_EQ(session.journalPath(), first);
            EXPECT_EQ(here.journalFiles().size(), c.drawsBefore > 0 ? 1 : 0)
                << "a half-made journal was left";
            const std::optional<Unfinished> behind = findUnfinished(here.journals);
            if (c.drawsBefore > 0) {
                ASSERT_TRUE(behind && behind->game);
                EXPECT_TRUE(behind->contents.problems.empty());
                expectSameGame(*behind->game, before);
                GameSession resumed(here.journals);
                resumed.resume(*behind);
                expectSameGame(resumed.game(), before);
            } else {
                EXPECT_FALSE(behind);
            }
        }

        const Outcome again = nextEventAnswering(session, order, setAsideNext);
        ASSERT_TRUE(again.done()) << again.message.toStdString();
        EXPECT_TRUE(again.savedAgain);
        ASSERT_EQ(here.journalFiles().size(), 1);
        if (c.drawsBefore > 0) {
            EXPECT_EQ(session.journalPath(), first) << "the journal did not go on";
        }
        const std::optional<Unfinished> whole = findUnfinished(here.journals);
        ASSERT_TRUE(whole && whole->game);
        EXPECT_TRUE(whole->contents.problems.empty());
        expectSameGame(*whole->game, session.game());
        EXPECT_EQ(whole->game->setAsides(), session.game().setAsides());
        EXPECT_FALSE(nextEventAnswering(session, order, setAsideNext).savedAgain);
    }
}

// The room comes back only after the last event: the events not yet
// written are written when the game is left, by a new game or by the end
// of the board.
TEST_F(Session, TheEventsNotYetWrittenAreWrittenWhenTheGameIsLeft)
{
    for (const bool newGame : {true, false}) {
        SCOPED_TRACE(newGame ? "a new game" : "the board closes");
        BoardFolder here;
        const std::vector<int> order = shuffledNumbers(8);
        std::optional<game::Game> played;
        {
            GameSession session(here.journals);
            session.start(cards, {});
            play(session, 4, order);
            {
                const testing::FileSizeLimit full(QFileInfo(session.journalPath()).size());
                if (!full.active())
                    GTEST_SKIP() << "no limit of file sizes on this system";
                for (int events = 0; events < 5; ++events)
                    ASSERT_EQ(nextEvent(session, order).kind, Outcome::Kind::Unjournaled);
            }
            played = session.game();
            if (newGame)
                session.start(cards, {});
        }
        const std::optional<Unfinished> found = findUnfinished(here.journals);
        ASSERT_TRUE(found && found->game);
        expectSameGame(*found->game, *played);
    }
}

// A journal that cannot be written for another reason than room or
// permission (here its folder's name is taken by a file): the event is
// refused as not saved and the game stays as it was; once the journal can
// be written the next event makes it.
TEST_F(Session, AnotherTroubleHoldsTheEventBack)
{
    const std::vector<int> order = shuffledNumbers(7);
    GameSession session(folder.journals);
    session.start(cards, {});
    {
        QFile taken(folder.journals);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    for (int tries = 0; tries < 2; ++tries) {
        const Outcome refused = nextEvent(session, order);
        EXPECT_EQ(refused.kind, Outcome::Kind::NotSaved);
        EXPECT_EQ(refused.trouble, game::FileTrouble::Other);
        EXPECT_TRUE(
            refused.message.startsWith(QStringLiteral("Il giornale della partita non si può scrivere")));
        EXPECT_TRUE(session.game().draws().empty());
        EXPECT_FALSE(session.hasEvents());
    }
    ASSERT_TRUE(QFile::remove(folder.journals));
    const Outcome done = nextEvent(session, order);
    ASSERT_TRUE(done.done()) << done.message.toStdString();
    EXPECT_FALSE(done.savedAgain);
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    expectSameGame(*found->game, session.game());
}

// A journals folder that takes no writing (a read-only disk): the game is
// played all the same, each event told as without a journal and for the
// right cause; once the folder takes files again the next event writes
// the whole game, so nothing taken in the meantime is lost.
TEST_F(Session, AReadOnlyFolderPlaysWithoutAJournal)
{
    const std::vector<int> order = shuffledNumbers(6);
    ASSERT_TRUE(QDir().mkpath(folder.journals));
    GameSession session(folder.journals);
    session.start(cards, {});
    {
        const testing::ReadOnlyFolder readOnly(folder.journals.toStdString());
        if (!readOnly.active())
            GTEST_SKIP() << "no way of making a read-only folder here";
        for (int events = 0; events < 12; ++events) {
            const Outcome outcome = nextEvent(session, order);
            ASSERT_EQ(outcome.kind, Outcome::Kind::Unjournaled) << events;
            EXPECT_EQ(outcome.trouble, game::FileTrouble::NotWritable);
            EXPECT_TRUE(
                outcome.message.startsWith(QStringLiteral("Il giornale della partita non si può scrivere")));
        }
        EXPECT_EQ(session.journalPath(), QString());
    }
    EXPECT_TRUE(folder.journalFiles().isEmpty());
    const std::vector<int> before = session.game().draws();
    EXPECT_FALSE(before.empty());

    const Outcome written = nextEvent(session, order);
    ASSERT_TRUE(written.done());
    EXPECT_TRUE(written.savedAgain);
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    expectSameGame(*found->game, session.game());
}

TEST_F(Session, ChangedRegistersCannotResumeTheGame)
{
    GameSession session(folder.journals);
    session.start(cards, {});
    play(session, 10, shuffledNumbers(5));
    // Same path and same number of cards, but another seed: only comparing the cards themselves
    // can tell that the register has changed.
    testing::writeRegister(cards.files.first(), test::printedCards(13, 99));
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found);
    // The journal is still reported, with a reason in place of the game, so that the user can be
    // told why it cannot go on.
    EXPECT_FALSE(found->game);
    EXPECT_TRUE(found->problem.contains(QStringLiteral("non sono più quelle")))
        << found->problem.toStdString();
    QFile::remove(cards.files.first());
    const std::optional<Unfinished> gone = findUnfinished(folder.journals);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->game);
    EXPECT_TRUE(gone->problem.contains(QStringLiteral("run.csv"))) << gone->problem.toStdString();
}

// The print run went on after the game began (the board was opened while
// it printed): its register grew, and the game still resumes exactly, over
// the cards it was played with.
TEST_F(Session, ARegisterThatGrewSinceTheGameBeganStillResumesIt)
{
    const std::vector<int> order = shuffledNumbers(6);
    GameSession session(folder.journals);
    session.start(cards, {});
    play(session, 20, order);

    std::string more;
    for (const game::Card &card : test::printedCards(2, 12, 79))
        more += game::registerLine(card);
    QFile file(cards.files.first());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(more.data(), qint64(more.size()));
    file.close();

    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->game) << found->problem.toStdString();
    expectSameGame(*found->game, session.game());
    GameSession resumed(folder.journals);
    resumed.resume(*found);
    ASSERT_TRUE(nextEvent(resumed, order).done());
    const std::optional<Unfinished> after = findUnfinished(folder.journals);
    ASSERT_TRUE(after && after->game) << (after ? after->problem.toStdString() : "");
    expectSameGame(*after->game, resumed.game());

    // What the game read cannot change under it, though.
    testing::replaceLine(cards.files.first(), 3, "rovinata");
    const std::optional<Unfinished> changed = findUnfinished(folder.journals);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(changed->game);
    EXPECT_TRUE(changed->problem.contains(QStringLiteral("non comincia più con le righe lette")))
        << changed->problem.toStdString();
}

// The money and the house rule go into the journal with the game's start
// and come back with the game; the money is kept for the next game.
TEST_F(Session, TheMoneyAndTheHouseRuleAreResumed)
{
    const game::MoneySettings money{150, 40, 2, {5, 10, 20, 25, 40}, std::nullopt};
    const game::GameOptions ruled{.boardBlocks = true, .tombolino = false, .rowWinsOnce = true};
    GameSession session(folder.journals);
    session.start(cards, ruled);
    EXPECT_FALSE(session.setMoney(game::MoneySettings{0, 40, 0, {5, 10, 20, 25, 40}, std::nullopt}));
    EXPECT_EQ(session.money(), std::nullopt);
    EXPECT_TRUE(session.setMoney(money));
    ASSERT_TRUE(session.draw(1).done());
    EXPECT_FALSE(session.setMoney(std::nullopt));
    EXPECT_EQ(session.money(), money);

    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    EXPECT_EQ(found->contents.start.money, money);
    EXPECT_EQ(found->game->options(), ruled);
    GameSession resumed(folder.journals);
    resumed.resume(*found);
    EXPECT_EQ(resumed.money(), money);
    EXPECT_EQ(resumed.game().options(), ruled);

    // Money set for the next games leaves the game under way as it began.
    game::MoneySettings next = money;
    next.priceCents = 200;
    resumed.setMoneyForNextGames(next);
    EXPECT_EQ(resumed.money(), money);
    resumed.start(cards, {});
    EXPECT_EQ(resumed.money(), next);

    session.start(cards, {});
    EXPECT_EQ(session.money(), money);
    EXPECT_TRUE(session.setMoney(std::nullopt));
    EXPECT_EQ(session.money(), std::nullopt);
}

TEST_F(Session, OptionsChangeOnlyBeforeTheFirstEvent)
{
    GameSession session(folder.journals);
    session.start(cards, {true, false});
    // These replace the options given at the start, as no event has been made yet.
    EXPECT_TRUE(session.setOptions({false, true}));
    EXPECT_EQ(session.game().options(), (game::GameOptions{false, true}));
    ASSERT_TRUE(session.draw(1).done());
    EXPECT_FALSE(session.setOptions({true, false}));
    EXPECT_EQ(session.game().options(), (game::GameOptions{false, true}));
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    // The journal must carry the options in force at the first draw, neither those given at the
    // start nor those refused later.
    EXPECT_EQ(found->game->options(), (game::GameOptions{false, true}));
}

} // namespace
} // namespace tombola::board

namespace tombola::board {
namespace {

// A run of two pages as the register has it, the second page's verdict
// from the printer added when asked.
std::string twoPageRun(const std::vector<game::Card> &cards, std::optional<game::PageState> secondVerdict)
{
    // Version 2, where the print service may speak of a page again.
    std::string text
        = game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", "finestra-1", std::nullopt});
    for (int page = 1; page <= 2; ++page) {
        text += game::pageLine(page, game::PageState::Sending);
        for (int k = 0; k < 6; ++k)
            text += game::registerLine(cards[std::size_t(6 * (page - 1) + k)]);
        text += game::pageLine(page, game::PageState::Printed);
    }
    text += game::pageLine(1, game::PageState::PrintedAtPrinter);
    if (secondVerdict)
        text += game::pageLine(2, *secondVerdict);
    return text;
}

void writeText(const QString &path, const std::string &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), qint64(text.size()));
}

TEST(Registers, ThePrintersVerdictsDecideWhatPlaysAndAreNamed)
{
    BoardFolder folder;
    const auto cards = test::printedCards(2, 4);
    const QString path = folder.registers + "/run.csv";
    const std::vector<game::Card> firstPage(cards.begin(), cards.begin() + 6);

    writeText(path, twoPageRun(cards, game::PageState::CanceledAtPrinter));
    LoadedCards loaded = loadRegisters({path});
    EXPECT_EQ(loaded.set.cards, firstPage);
    EXPECT_EQ(loaded.problems,
              QStringList{QStringLiteral("run.csv: la stampante ha annullato la pagina delle "
                                         "cartelle da 7 a 12: non sono state stampate e non sono "
                                         "in gioco")});

    writeText(path, twoPageRun(cards, game::PageState::AbortedAtPrinter));
    loaded = loadRegisters({path});
    EXPECT_EQ(loaded.set.cards, cards);
    EXPECT_EQ(
        loaded.problems,
        QStringList{QStringLiteral("run.csv: la stampante non ha confermato di aver stampato le cartelle "
                                   "da 7 a 12 (6): sono in gioco, ma forse non sono state stampate")});
    // Printed, or nothing final said: the cards play without a word.
    for (const game::PageState played :
         {game::PageState::PrintedAtPrinter, game::PageState::UnknownAtPrinter}) {
        writeText(path, twoPageRun(cards, played));
        loaded = loadRegisters({path});
        EXPECT_EQ(loaded.set.cards, cards);
        EXPECT_TRUE(loaded.problems.isEmpty());
    }
}

TEST(Registers, ACardInPlayWhenThePrinterCancelsItsPageStaysInPlay)
{
    BoardFolder folder;
    const auto cards = test::printedCards(2, 4);
    const QString path = folder.registers + "/run.csv";
    writeText(path, twoPageRun(cards, std::nullopt));
    const CardSet played = loadRegisters({path}).set;
    ASSERT_EQ(played.cards, cards);
    GameSession session(folder.journals);
    session.start(played, {});
    // Played until a prize is confirmed.
    const std::vector<int> order = shuffledNumbers(3);
    for (const int number : order) {
        if (!session.game().awarded().empty())
            break;
        if (!session.game().pendingWinners().empty())
            ASSERT_TRUE(session.confirm().done());
        else
            ASSERT_TRUE(session.draw(number).done());
    }
    ASSERT_FALSE(session.game().awarded().empty());

    // The printer's word comes later: the second page was cancelled.
    writeText(path, twoPageRun(cards, game::PageState::CanceledAtPrinter));
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->game) << found->problem.toStdString();
    expectSameGame(*found->game, session.game());
    EXPECT_EQ(found->cards.set.cards, cards);
    EXPECT_TRUE(found->cards.problems.contains(QStringLiteral(
        "run.csv: la stampante ha annullato la pagina delle cartelle da 7 a 12 quando erano già in gioco: "
        "restano in gioco, ma forse non sono state stampate")))
        << found->cards.problems.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace tombola::board

namespace tombola::board {
namespace {

// Cards that join a game under way: refused while a prize waits, with no
// line in the journal; journaled once taken; before the first draw the
// game simply starts again over all the cards.
TEST(SessionCards, CardsJoinBetweenDrawsAndAreJournaled)
{
    BoardFolder folder;
    const std::vector<game::Card> cards = test::printedCards(2, 21);
    const QString file = testing::writeRegister(folder.registers + "/run.csv", cards);
    const std::vector<game::Card> more = test::printedCards(1, 22, 13);
    GameSession session(folder.journals);
    session.start(loadRegisters({file}).set, {});
    ASSERT_TRUE(session.addCards(file, {1, 2}, {more.begin(), more.begin() + 2}).done());
    EXPECT_EQ(session.game().cards().size(), 14u);
    EXPECT_FALSE(session.hasEvents()) << "before the first draw the game starts again";

    const std::vector<int> order = shuffledNumbers(4);
    std::size_t next = 0;
    while (session.game().pendingWinners().empty())
        ASSERT_TRUE(session.draw(order[next++]).done());
    const QString journal = session.journalPath();
    const qint64 size = QFileInfo(journal).size();
    EXPECT_EQ(session.addCards(file, {3, 4}, {more[2]}).kind, Outcome::Kind::Refused);
    EXPECT_EQ(QFileInfo(journal).size(), size);
    EXPECT_EQ(session.game().cards().size(), 14u);
    ASSERT_TRUE(session.confirm().done());
    EXPECT_EQ(session.addCards(file, {3, 4}, {cards[0]}).kind, Outcome::Kind::Refused) << "already in play";
    ASSERT_TRUE(session.addCards(file, {3, 4}, {more[2]}).done());
    EXPECT_EQ(session.game().cards().size(), 15u);
    EXPECT_EQ(session.cards().cards.size(), 15u);
    EXPECT_GT(QFileInfo(journal).size(), size);
}

} // namespace
} // namespace tombola::board
