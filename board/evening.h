// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tombola::board {

// The print runs of the evening, for the host to choose which play when
// some of them have serials that clash with the runs the board would play.

// How far back the evening reaches: twelve hours before now, or the end of
// the last game played to its end, whichever came later: the runs printed
// before a finished game were that game's.
inline constexpr int kEveningHours = 12;
QDateTime eveningStart(const QString &journalsFolder, const QDateTime &now);

// One print run's register, as the list shows it.
struct EveningRun
{
    QString file; // absolute path
    // When the run began, as it wrote it ("2026-12-18 21:05:33"); the
    // file's time where it does not say.
    QString runStart;
    int cards = 0;
    int lowestSerial = 0;
    int highestSerial = 0;
    // Among the runs the board plays by default (the latest sheet window's).
    bool byDefault = false;
    std::vector<int> serials; // ascending

    friend bool operator==(const EveningRun &, const EveningRun &) = default;
};

// The runs of the folder written since `since` (the evening), the default
// ones (inPlay) among them whenever they were written, oldest first; empty
// when no other run of the evening has a serial that one in play has too:
// then there is nothing to choose.
std::vector<EveningRun> clashingEvening(const QString &registersFolder, const QStringList &inPlay,
                                        const QDateTime &since);

// What a choice of runs (one flag a run) yields: their files, oldest first,
// or why the choice cannot play (two runs chosen share serials; none
// chosen), in Italian.
struct RunChoice
{
    QStringList files;
    QString problem;
};
RunChoice chooseRuns(const std::vector<EveningRun> &runs, const std::vector<bool> &chosen);

} // namespace tombola::board
