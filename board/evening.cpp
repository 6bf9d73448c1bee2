// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/evening.h"

#include "board/session.h"
#include "board/texts.h"
#include "game/appendfile.h"
#include "game/register.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace tombola::board {

QDateTime eveningStart(const QString &journalsFolder, const QDateTime &now)
{
    const QDateTime hoursAgo = now.addSecs(-qint64(kEveningHours) * 3600);
    const std::optional<QDateTime> finished = lastFinishedGameEnd(journalsFolder, hoursAgo);
    // At 23:00 the limit is 11:00: a game that ended at 18:30 moves the start to 18:30, one that
    // ended at 9:00 leaves it at 11:00.
    return finished && *finished > hoursAgo ? *finished : hoursAgo;
}

namespace {

// The run's register read whole; false when it cannot be read or holds no
// card.
bool readRun(const QFileInfo &file, EveningRun &run)
{
    game::RegisterContents contents;
    try {
        contents = game::readRegister(game::readWholeFile(
            std::filesystem::path(file.absoluteFilePath().toStdU16String()), game::kMaxRegisterBytes));
    } catch (const game::FileError &) {
        // A register that cannot be read drops out of the list, and the other runs are still
        // offered.
        return false;
    }
    // The lowest and highest serials below are taken from the ends of the list, which must not be
    // empty.
    if (!contents.readable || contents.cards.empty())
        return false;
    run.file = file.absoluteFilePath();
    run.runStart = contents.runStart.empty()
        ? file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : QString::fromUtf8(contents.runStart.data(), qsizetype(contents.runStart.size()));
    run.cards = static_cast<int>(contents.cards.size());
    for (const game::Card &card : contents.cards)
        run.serials.push_back(card.serial);
    // shareSerials needs ascending serials for its intersection.
    std::sort(run.serials.begin(), run.serials.end());
    run.lowestSerial = run.serials.front();
    run.highestSerial = run.serials.back();
    return true;
}

// Ranges that do not meet settle it without comparing serials. Overlapping ranges prove nothing
// yet: 1, 3, 5 and 2, 4 overlap but have no serial in common.
bool shareSerials(const EveningRun &a, const EveningRun &b)
{
    if (a.highestSerial < b.lowestSerial || b.highestSerial < a.lowestSerial)
        return false;
    std::vector<int> common;
    std::set_intersection(a.serials.begin(), a.serials.end(), b.serials.begin(), b.serials.end(),
                          std::back_inserter(common));
    return !common.empty();
}

} // namespace

std::vector<EveningRun> clashingEvening(const QString &registersFolder, const QStringList &inPlay,
                                        const QDateTime &since)
{
    QFileInfoList files
        = QDir(registersFolder)
              .entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
    // A stable sort leaves files of the same time in name order, so the list comes out the same
    // each time.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    std::vector<EveningRun> runs;
    for (const QFileInfo &file : files) {
        // Paths are compared as text, so inPlay must hold absolute paths in the form QFileInfo
        // gives them.
        const bool byDefault = inPlay.contains(file.absoluteFilePath());
        if (!byDefault && file.lastModified() < since)
            continue;
        EveningRun run;
        if (!readRun(file, run))
            continue;
        run.byDefault = byDefault;
        runs.push_back(std::move(run));
    }
    // Only a default run against another one counts; two default runs sharing serials do not. One
    // such pair keeps the whole list, with the runs that clash with nothing.
    const bool clash = std::any_of(runs.begin(), runs.end(), [&runs](const EveningRun &other) {
        return !other.byDefault && std::any_of(runs.begin(), runs.end(), [&other](const EveningRun &run) {
            return run.byDefault && shareSerials(run, other);
        });
    });
    if (!clash)
        runs.clear();
    return runs;
}

RunChoice chooseRuns(const std::vector<EveningRun> &runs, const std::vector<bool> &chosen)
{
    RunChoice choice;
    // These point into the caller's list, which stays unchanged throughout.
    std::vector<const EveningRun *> taken;
    // A run without a flag counts as not chosen.
    for (std::size_t i = 0; i < runs.size() && i < chosen.size(); ++i) {
        if (!chosen[i])
            continue;
        for (const EveningRun *before : taken) {
            if (shareSerials(*before, runs[i])) {
                // A refused choice returns no files, not even those accepted before the clash.
                choice.files.clear();
                choice.problem = runsClashText(before->runStart, runs[i].runStart);
                return choice;
            }
        }
        taken.push_back(&runs[i]);
        choice.files.append(runs[i].file);
    }
    // Reached with no files when no flag is set or there are no runs.
    if (choice.files.isEmpty())
        choice.problem = text(Text::NoRunChosen);
    return choice;
}

} // namespace tombola::board
