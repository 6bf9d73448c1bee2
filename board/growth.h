// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/registers.h"
#include "game/card.h"
#include "game/journal.h"
#include "game/register.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tombola::board {

// A register in play that grew since the game read it: its print run went
// on. The cards it holds now that are not in play join the game.
struct Growth
{
    QString file; // absolute path
    // The part of the register read now, cards and all.
    game::RegisterExtent extent;
    // Its cards not yet in play, in the order of the file.
    std::vector<game::Card> cards;
    // The run said it ended: no more cards will come.
    bool ended = false;
    // The run ended, and the print service may yet say what became of some
    // of its pages: the register is worth watching still.
    bool awaitingPrinter = false;
    // The print service's word about pages whose cards are in play, come
    // since the part read before, in the order of the file: pages
    // cancelled at the printer, pages given up while sent that the program
    // cancelled once their job turned up, pages the printer interrupted.
    std::vector<int> canceledAtPrinter;
    std::vector<int> canceledByProgram;
    std::vector<int> interrupted;
    // What was wrong, one Italian line each.
    QStringList problems;

    bool hasNews() const
    {
        return !canceledAtPrinter.empty() || !canceledByProgram.empty() || !interrupted.empty();
    }
};

// What the register holds past the part read before (played), beside the
// cards in play; empty when it has not grown. A register that no longer
// starts with that part, or cannot be read, gives a Growth without cards
// whose problems say why. Never waits: the file is opened without blocking
// and read only when it is a regular file.
// The print service's word is told as it came since the part read before,
// or since told when the host heard it up to there already (a game
// resumed, whose registers were told as they are).
std::optional<Growth> registerGrowth(const QString &file, const game::RegisterExtent &played,
                                     const std::vector<game::Card> &inPlay,
                                     const std::optional<game::RegisterExtent> &told = std::nullopt);

// Whether the register's run has ended with pages whose fate the print
// service may yet tell (Growth::awaitingPrinter); false when it cannot be
// read.
bool awaitsPrinter(const QString &file);

// The registers of the folder not among known whose print run came from
// the sheet window (a run printed from it while the game is played), oldest
// first; looked holds every register whose first line could be read, for
// the caller to know them from then on.
struct NewRuns
{
    QStringList ofWindow;
    QStringList looked;
};
NewRuns newRunsOfWindow(const QString &folder, const QString &sheetWindow, const QStringList &known);

// The cards of the register's first bytes (as extent names them) that are
// not in inPlay, to replay a game whose journal says they joined; empty,
// with why in problem, when the register no longer holds that part or a
// card of it clashes with one in play.
std::optional<std::vector<game::Card>> cardsJoining(const QString &file, const game::RegisterExtent &extent,
                                                    const std::vector<game::Card> &inPlay, QString &problem);

// Rebuilds the cards that joined a game by the journal's Cards events:
// the lists to replay them with, one an event, and the card set grown by
// them. False, with why in problem, when one cannot be found again.
bool rebuildJoinedCards(const std::vector<game::JournalEvent> &events, CardSet &set,
                        std::vector<std::vector<game::Card>> &joining, QString &problem);

// The card set once a growth's cards have joined it: the cards added, and
// the register's part moved on.
void takeGrowth(CardSet &set, const QString &file, const game::RegisterExtent &extent,
                const std::vector<game::Card> &cards);

} // namespace tombola::board
