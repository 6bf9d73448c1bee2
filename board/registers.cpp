// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/registers.h"

#include "board/texts.h"

#include "game/appendfile.h"
#include "game/register.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace tombola::board {

namespace {

// Finds card registers in a folder and reads them into the set of cards a game is played with.
// latestRegister picks the newest file, and latestWindowRegisters widens that to the runs of the
// same sheet window. loadRegisters takes a list of files in order and gathers cards, problems and
// refused files, so that one bad file does not stop the rest. runHoldingCard searches the folder
// for a serial among the runs not in play. File times decide what is newest, and a file that fails
// to read is caught as a FileError.
QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QString latestRegister(const QString &folder)
{
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
    QString latest;
    QDateTime latestTime;
    for (const QFileInfo &file : files) {
        const QDateTime written = file.lastModified();
        // The list comes sorted by name, so >= lets the later name win a tie: of a.csv and b.csv
        // written at the same moment, b.csv is kept.
        if (latest.isEmpty() || written >= latestTime) {
            latest = file.absoluteFilePath();
            latestTime = written;
        }
    }
    return latest;
}

namespace {

// The sheet window a register's run came from; empty when it cannot be
// read or does not say (version 1).
std::string sheetWindowOf(const QString &file)
{
    try {
        return game::readRegister(
                   game::readWholeFile(std::filesystem::path(file.toStdU16String()), game::kMaxRegisterBytes))
            .sheetWindow;
    } catch (const game::FileError &) {
        return {};
    }
}

} // namespace

QStringList latestWindowRegisters(const QString &folder)
{
    const QString latest = latestRegister(folder);
    if (latest.isEmpty())
        return {};
    const std::string window = sheetWindowOf(latest);
    // An empty window would equal that of every other register that does not say, and unrelated
    // runs would be joined; the newest plays alone instead.
    if (window.empty())
        return {latest};
    const QDateTime newest = QFileInfo(latest).lastModified();
    QList<QFileInfo> runs;
    for (const QFileInfo &file :
         QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name)) {
        // The newest is taken by its path, without being read again. For the others the time is
        // asked first, which spares reading old files: with the newest written at 23:30, those
        // from 11:30 on are read and their window compared.
        if (file.absoluteFilePath() == latest
            || (file.lastModified() >= newest.addSecs(-12 * 3600)
                && sheetWindowOf(file.absoluteFilePath()) == window))
            runs.append(file);
    }
    // In the order they were written, as their serials run.
    std::stable_sort(runs.begin(), runs.end(), [](const QFileInfo &a, const QFileInfo &b) {
        // Equal times keep the order by name, the same tie rule as in latestRegister, so the
        // newest register comes last.
        return a.lastModified() < b.lastModified();
    });
    QStringList files;
    for (const QFileInfo &file : runs)
        files.append(file.absoluteFilePath());
    return files;
}

// Each file passes through reading, the cut to its extent, parsing and the merge, and joins the
// set after the last of these. A file refused on the way leaves its path in refused and its reason
// in problems. The order of the files matters: when serials clash, the earlier file stays and the
// later one is left out.
LoadedCards loadRegisters(const QStringList &files,
                          const std::vector<std::optional<game::RegisterExtent>> &extents)
{
    LoadedCards loaded;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &file = files[i];
        const QString name = QFileInfo(file).fileName();
        std::string text;
        try {
            text = game::readWholeFile(std::filesystem::path(file.toStdU16String()), game::kMaxRegisterBytes);
        } catch (const game::FileError &error) {
            loaded.problems.append(registerProblem(name, 0, QString::fromUtf8(error.what())));
            loaded.refused.append(file);
            continue;
        }
        // A view into text, not a copy: text has to live, unchanged, as long as read is used.
        std::string_view read = text;
        // A list of extents shorter than the files, or an empty place in it, means the file is
        // read whole.
        if (std::size_t(i) < extents.size() && extents[std::size_t(i)]) {
            const std::optional<std::string_view> before = game::textAsItWas(text, *extents[std::size_t(i)]);
            if (!before) {
                loaded.problems.append(registerChangedProblem(name));
                loaded.refused.append(file);
                continue;
            }
            read = *before;
        }
        const game::RegisterContents contents = game::readRegister(read);
        // A game in progress keeps the cards it read; the printer may have
        // cancelled the page of some of them since: they stay in play, named.
        if (read.size() != text.size()) {
            // The cards come from the older part, the cancellations from the whole file as it is
            // now. With cards 1 to 6 in play and 5 to 8 cancelled since, 5 and 6 are named.
            const game::RegisterContents now = game::readRegister(text);
            std::vector<int> inPlay;
            for (const game::Card &canceled : now.canceledAtPrinter) {
                if (std::any_of(
                        contents.cards.begin(), contents.cards.end(),
                        [&canceled](const game::Card &card) { return card.serial == canceled.serial; }))
                    inPlay.push_back(canceled.serial);
            }
            if (!inPlay.empty())
                loaded.problems.append(canceledInPlayProblem(name, inPlay.front(), inPlay.back()));
        }
        for (const game::ReadProblem &problem : contents.problems) {
            loaded.problems.append(registerProblem(name, problem.line, fromUtf8(problem.message)));
        }
        // Checked after the problems are copied, so that the reasons found by the parser are told
        // even for a file left out.
        if (!contents.readable) {
            loaded.refused.append(file);
            continue;
        }
        // A run still printing holds its register's lock: its last page is
        // on its way, not cut off.
        bool printing = false;
        try {
            // A run that has ended is not asked about. If the question itself fails, the run
            // counts as not printing and its cards are still loaded.
            printing = !contents.ended && game::beingWritten(std::filesystem::path(file.toStdU16String()));
        } catch (const game::FileError &) {}
        if (printing) {
            loaded.stillPrinting.append(file);
            loaded.problems.append(stillPrintingProblem(name, int(contents.cards.size())));
        } else if (!contents.unconfirmed.empty()) {
            loaded.problems.append(
                unconfirmedCardsProblem(name, contents.unconfirmed.front(), contents.unconfirmed.back()));
        }
        if (!contents.unconfirmedByPrinter.empty()) {
            loaded.problems.append(unconfirmedByPrinterProblem(name, contents.unconfirmedByPrinter.front(),
                                                               contents.unconfirmedByPrinter.back(),
                                                               int(contents.unconfirmedByPrinter.size())));
        }
        if (!contents.canceledAtPrinter.empty()) {
            loaded.problems.append(canceledPageProblem(name, contents.canceledAtPrinter.front().serial,
                                                       contents.canceledAtPrinter.back().serial));
        }
        // The whole file is refused on a clash, with no entry in files or extents. Problems
        // already noted for it stay in the list.
        const std::string clash = game::mergeCards(loaded.set.cards, contents.cards);
        if (!clash.empty()) {
            loaded.problems.append(registerProblem(name, 0, fromUtf8(clash)));
            loaded.refused.append(file);
            continue;
        }
        // The first file accepted, not the first one named, sets the run and the window. Once two
        // windows differ the field stays empty: A, B, A ends empty too, since A no longer matches
        // what is left.
        if (loaded.set.files.isEmpty()) {
            loaded.set.runStart = fromUtf8(contents.runStart);
            loaded.set.sheetWindow = fromUtf8(contents.sheetWindow);
        } else if (loaded.set.sheetWindow != fromUtf8(contents.sheetWindow)) {
            loaded.set.sheetWindow.clear();
        }
        loaded.set.files.append(QFileInfo(file).absoluteFilePath());
        // Measured on the part that was read, not on the grown file, so a resumed game keeps its
        // old limit. It is added together with the path, as extents and files are matched by
        // position.
        loaded.set.extents.push_back(game::extentOf(read, contents));
    }
    return loaded;
}

std::optional<RunHolding> runHoldingCard(const QString &folder, int serial, const QStringList &inPlay)
{
    QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
    // Newest first: the run of tonight before older ones with the same serial.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        // Compared as absolute paths, the form CardSet::files holds; a relative path in inPlay
        // would not match.
        if (inPlay.contains(path))
            continue;
        game::RegisterContents contents;
        try {
            contents = game::readRegister(
                game::readWholeFile(std::filesystem::path(path.toStdU16String()), game::kMaxRegisterBytes));
        } catch (const game::FileError &) {
            continue;
        }
        const auto held = std::find_if(contents.cards.begin(), contents.cards.end(),
                                       [serial](const game::Card &card) { return card.serial == serial; });
        if (held == contents.cards.end())
            continue;
        // The card just found proves the list is not empty, so both iterators can be read. The
        // count is given beside the range because serials may have gaps: 3, 5 and 9 make three
        // cards from 3 to 9.
        const auto [low, high] = std::minmax_element(
            contents.cards.begin(), contents.cards.end(),
            [](const game::Card &a, const game::Card &b) { return a.serial < b.serial; });
        return RunHolding{path, fromUtf8(contents.runStart), static_cast<int>(contents.cards.size()),
                          low->serial, high->serial};
    }
    return std::nullopt;
}

} // namespace tombola::board
