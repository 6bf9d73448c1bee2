// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/registers.h"
#include "game/appendfile.h"
#include "game/game.h"
#include "game/journal.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tombola::game {
class AppendFile;
}

namespace tombola::board {

// What became of an event the host asked for.
struct Outcome
{
    // Unjournaled: the game took the event, but its journal cannot be
    // written (a full disk, a read-only folder): the game goes on and will
    // not survive a crash as it is now.
    enum class Kind : std::uint8_t { Done, Refused, NotSaved, Unjournaled };
    Kind kind = Kind::Done;
    QString message; // Italian; empty when done
    // Why a journal could not be written, for the advice that fits it.
    game::FileTrouble trouble = game::FileTrouble::Other;
    // Done, and the events taken without a journal before it were written
    // with it: the journal holds the whole game again.
    bool savedAgain = false;

    bool done() const { return kind == Kind::Done; }
    // The game took the event, with its journal or without.
    bool taken() const { return kind == Kind::Done || kind == Kind::Unjournaled; }
};

// A game left unfinished in the journals folder, replayed over the cards
// of its registers.
struct Unfinished
{
    QString journal;
    game::JournalContents contents;
    LoadedCards cards;
    // The game as it stood; null when it cannot be rebuilt exactly (its
    // registers are gone or changed), and problem says why.
    std::shared_ptr<game::Game> game;
    QString problem;
    int drawn = 0; // numbers out when it stopped
};

// The newest journal of the folder, when its game stopped before its end
// with at least one number out, or when it cannot be read at all (then
// without a game, and the problem says why).
std::optional<Unfinished> findUnfinished(const QString &journalsFolder);

// The unfinished games to offer, newest first: the newest journal's, and
// those of older journals still written after the newest was made (two
// boards played at once, as older versions let them, or a crash in
// between). A game left for a newer one stopped before that one was made,
// and is not offered again. At most kMostUnfinishedOffered.
inline constexpr int kMostUnfinishedOffered = 20;
std::vector<Unfinished> findUnfinishedGames(const QString &journalsFolder);

// When the newest game that was played to its end stopped (its journal's
// last write), among the journals written since notBefore; none when no
// such game finished.
std::optional<QDateTime> lastFinishedGameEnd(const QString &journalsFolder, const QDateTime &notBefore);

// A game on the board and its journal. Every draw, undo and confirmation
// is made durable in the journal before the game takes it, so what the
// board has shown survives any end of the program.
//
// Where the journal cannot be written for want of room (a full disk, a
// quota) or of permission (a read-only folder), the game is played all the
// same: the event is taken as Unjournaled and kept, in order, with the
// others not yet written, and they are all written before the next event at
// the next write that succeeds, so that the journal is whole again once
// there is room. Until then the journal on the disk stops at its last
// written event: a prefix of the game, which resumes the game as it was
// then. A failed append leaves nothing of its text in the file, so the
// journal goes on; a failed sync (the lines are in the file, perhaps not on
// the disk) or any other failure leaves the journal as it is, and the next
// write starts a new one holding the whole game, so that a half-written
// line never has anything after it. On any other trouble (a failing disk)
// the event is held back as NotSaved, unless its line is in the file
// already (a failed sync): a restart would read it there, so the game takes
// it, as Unjournaled. The events still unwritten when the game is left (a
// new game, the board's end) are tried once more then.
class GameSession
{
public:
    explicit GameSession(QString journalsFolder);
    ~GameSession();
    GameSession(const GameSession &) = delete;
    GameSession &operator=(const GameSession &) = delete;

    // A new game over the cards; its journal is made with its first event.
    void start(CardSet cards, game::GameOptions options);
    // A new game in place of one the host leaves unfinished: its journal is
    // made at once, before any draw, so that the game left is no longer
    // the newest and is never offered again. The new game starts even when
    // that journal cannot be written (then NotSaved says why, and its
    // journal is made with its first event, as after start()).
    Outcome startInstead(CardSet cards, game::GameOptions options);
    // Plays on an unfinished game that could be rebuilt.
    void resume(const Unfinished &unfinished);
    // Options apply to a game that has no event yet.
    bool setOptions(game::GameOptions options);
    // The prize money, or none, as setOptions: written into the journal's
    // first line, so that a resumed game is paid as it began, and kept for
    // the games started after it. False once the game has an event, or for
    // settings game::moneyProblem refuses.
    bool setMoney(std::optional<game::MoneySettings> money);
    const std::optional<game::MoneySettings> &money() const { return m_start.money; }
    // When the game began, as its journal's first line has it.
    QString started() const { return QString::fromStdString(m_start.started); }
    // The prize money of the games started from now on, whatever the game
    // on the board (which keeps its own): setMoney applies to the game
    // without events, this to the next one.
    void setMoneyForNextGames(std::optional<game::MoneySettings> money);

    Outcome draw(int number);
    Outcome undo();
    Outcome confirm();
    // The winners waiting set aside: no one claims the prize.
    Outcome setAside();
    // Cards of a register in play that grew (its print run went on) join
    // the game; file's part moves on to extent. Refused while a prize
    // waits for confirmation: they join after it.
    Outcome addCards(const QString &file, const game::RegisterExtent &extent, std::vector<game::Card> cards);

    const game::Game &game() const { return *m_game; }
    const CardSet &cards() const { return m_cards; }
    bool hasEvents() const { return !m_events.empty(); }
    // Empty until the journal is made.
    QString journalPath() const;

private:
    static Outcome notSaved(const game::FileError &error);
    // A new journal with the whole game, and the event when there is one.
    Outcome writeWholeJournal(const game::JournalEvent *event);
    // The events not yet written and the event, when there is one, at the
    // end of the journal or in a new whole one; NotSaved says why not, and
    // inTheFile whether the lines reached the file all the same.
    Outcome write(const game::JournalEvent *event, bool &inTheFile);
    // Writes the events not yet written, when there is room again.
    void catchUp() noexcept;
    Outcome record(const game::JournalEvent &event);

    QString m_folder;
    CardSet m_cards;
    std::unique_ptr<game::Game> m_game;
    game::JournalStart m_start;
    std::vector<game::JournalEvent> m_events;
    // How many of m_events the current journal holds; those after them
    // were taken without a journal and wait to be written.
    std::size_t m_written = 0;
    std::unique_ptr<game::AppendFile> m_journal;
    // There is no journal to go on with (none made yet, a write failed in
    // a way that leaves it untrusted, or its tail was damaged): the next
    // event writes a whole new one.
    bool m_rewrite = true;
    // The money the next game starts with.
    std::optional<game::MoneySettings> m_nextMoney;
};

} // namespace tombola::board
