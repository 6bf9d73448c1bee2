// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game.h"
#include "game/prizemoney.h"
#include "game/register.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tombola::game {

// The game journal: what is needed to resume a game exactly after any
// interruption. A first line says how the game was set up; then every draw,
// undo and confirmed prize is appended as a line of its own, each with a
// checksum, and made durable before the board shows it. docs/FORMATS.md
// describes both versions and the lines set aside for later ones.

// The largest journal read, by the board and by every other reader: a game
// of 90 draws takes about 2 KB, and even a host undoing every draw
// thousands of times stays far below this.
inline constexpr std::uintmax_t kMaxJournalBytes = 16 * 1024 * 1024;

struct JournalStart
{
    GameOptions options;
    // The registers the game's cards came from (file names as the board
    // shows them), how many cards and their fingerprint, to find the same
    // cards again on resume.
    std::vector<std::string> registers;
    int cardCount = 0;
    std::uint32_t cardsFingerprint = 0;
    // When the game began ("2026-12-18 21:05:33").
    std::string started;
    // From version 2, for each register, the part of it the game was
    // played with, so that a register grown since (its print run went on)
    // still gives the game's cards; empty, or empty entries, where not
    // known (version 1).
    std::vector<std::optional<RegisterExtent>> extents;
    // From version 2, the prize money as the game began; empty for a game
    // played without money, and for every journal before it.
    std::optional<MoneySettings> money = std::nullopt;

    friend bool operator==(const JournalStart &, const JournalStart &) = default;
};

struct JournalEvent
{
    // Cards: the cards of a register's first bytes that are not yet in
    // play join the game (a print run that went on while it was played).
    enum class Kind : std::uint8_t { Draw, Undo, Confirm, SetAside, Cards };
    Kind kind = Kind::Draw;
    int number = 0; // the number drawn; 0 for the other kinds
    // For Cards: the register (its file name as the board shows it) and
    // the part of it read.
    std::string file = {};
    RegisterExtent extent = {};

    friend bool operator==(const JournalEvent &, const JournalEvent &) = default;
};

// The journal's first line and one event's line, ends of line included.
// journalHeader throws std::invalid_argument, with moneyProblem's reason,
// for money settings that could not be read back.
std::string journalHeader(const JournalStart &start);
std::string journalLine(const JournalEvent &event);

struct JournalContents
{
    // False when the text is no journal this program reads.
    bool readable = false;
    JournalStart start;
    // The valid prefix of events. Reading stops at the first line that is
    // truncated, damaged or does not apply to the game (a number drawn
    // twice, an undo with nothing drawn, a confirm that follows no draw):
    // that line is reported, with how many lines after it are left unused,
    // and nothing after it is used.
    std::vector<JournalEvent> events;
    std::vector<ReadProblem> problems;
};

// Never throws on any input. Without the cards the events are checked as
// far as they can be: a number is not drawn again until undone, an undo has
// a draw to undo, a confirm or a set-aside comes right after a draw; replay checks the
// rest.
JournalContents readJournal(std::string_view text);

// Plays the events onto a game made from the cards and the start's options;
// the cards that joined come in joining, one list for each Cards event, in
// order. Throws std::invalid_argument, with an Italian reason, when the
// cards are not the game's (their count or fingerprint differs), a Cards
// event has no list, or an event does not apply.
Game replay(const JournalStart &start, std::vector<Card> cards, const std::vector<JournalEvent> &events,
            const std::vector<std::vector<Card>> &joining = {});

} // namespace tombola::game
