#pragma once

#include "board/registers.h"
#include "game/game.h"
#include "game/journal.h"

#include <QString>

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
    enum class Kind : std::uint8_t { Done, Refused, NotSaved };
    Kind kind = Kind::Done;
    QString message; // Italian; empty when done

    bool done() const { return kind == Kind::Done; }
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

// A game on the board and its journal. Every draw, undo and confirmation
// is made durable in the journal before the game takes it, so what the
// board has shown survives any end of the program. After a write fails the
// journal is left as it is, and the next event starts a new one holding the
// whole game, so a half-written line never has anything after it.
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

    Outcome draw(int number);
    Outcome undo();
    Outcome confirm();

    const game::Game &game() const { return *m_game; }
    const CardSet &cards() const { return m_cards; }
    bool hasEvents() const { return !m_events.empty(); }
    // Empty until the journal is made.
    QString journalPath() const;

private:
    static Outcome notSaved(const char *why);
    // A new journal with the whole game, and the event when there is one.
    Outcome writeWholeJournal(const game::JournalEvent *event);
    Outcome record(const game::JournalEvent &event);

    QString m_folder;
    CardSet m_cards;
    std::unique_ptr<game::Game> m_game;
    game::JournalStart m_start;
    std::vector<game::JournalEvent> m_events;
    std::unique_ptr<game::AppendFile> m_journal;
    // The current journal lacks events (none made yet, or a write failed,
    // or its tail was damaged): the next event writes a whole new one.
    bool m_rewrite = true;
};

} // namespace tombola::board
