// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/growth.h"

#include "board/texts.h"
#include "game/appendfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace tombola::board {

namespace {

// Reads print-run registers again during a game, and works out which cards and which printer's
// news came since a known extent. A register's text is read whole, checked against the part the
// extent names, then parsed; its cards are set against those in play by serial. registerGrowth
// only reports, and the card set itself changes in takeGrowth. Replaying a journal needs the two
// steps in turn, event by event, as each comparison counts on the cards of the events before it.
std::filesystem::path toPath(const QString &file)
{
    // UTF-16 has one known encoding, where a narrow string would be read in the platform's own.
    return std::filesystem::path(file.toStdU16String());
}

// The cards of contents not in play; a serial in play with other numbers
// is a clash, told in problem.
std::vector<game::Card> notInPlay(const std::vector<game::Card> &cards, const std::vector<game::Card> &inPlay,
                                  const QString &name, QStringList &problems)
{
    // Holds pointers into inPlay, good as long as that vector is not changed during the call.
    // Should a serial be there twice, emplace keeps the first.
    std::unordered_map<int, const game::Card *> bySerial;
    for (const game::Card &card : inPlay)
        bySerial.emplace(card.serial, &card);
    std::vector<game::Card> joining;
    for (const game::Card &card : cards) {
        const auto found = bySerial.find(card.serial);
        // An unknown serial joins. A known one with the same cells is passed over in silence, as
        // the register still holds the cards read earlier; with other cells it gives a problem and
        // stays out.
        if (found == bySerial.end())
            joining.push_back(card);
        else if (found->second->cells != card.cells)
            problems.append(lateCardClashProblem(name, card.serial));
    }
    return joining;
}

std::unordered_set<int> serialsOf(const std::vector<game::Card> &cards)
{
    std::unordered_set<int> serials;
    for (const game::Card &card : cards)
        serials.insert(card.serial);
    return serials;
}

// What the print service said since before of the pages whose cards are in
// play: the cards that played before and now are out, or newly perhaps not
// printed.
void printersWord(const game::RegisterContents &before, const game::RegisterContents &now,
                  const std::vector<game::Card> &inPlay, Growth &growth)
{
    const std::unordered_set<int> playing = serialsOf(inPlay);
    const std::unordered_set<int> stillIn = serialsOf(now.cards);
    const std::unordered_set<int> atPrinter = serialsOf(now.canceledAtPrinter);
    for (const game::Card &card : before.cards) {
        if (!playing.contains(card.serial))
            continue;
        // Asked first, so that a card cancelled at the printer is not told again as cancelled by
        // the program when it is also gone from the register's cards.
        if (atPrinter.contains(card.serial))
            growth.canceledAtPrinter.push_back(card.serial);
        else if (!stillIn.contains(card.serial))
            growth.canceledByProgram.push_back(card.serial);
    }
    // Only doubts that are new count: with 4 and 5 doubted before, 5, 6 and 7 now, and 5 and 6 in
    // play, only 6 is told.
    const std::unordered_set<int> doubted(before.unconfirmedByPrinter.begin(),
                                          before.unconfirmedByPrinter.end());
    for (const int serial : now.unconfirmedByPrinter)
        if (playing.contains(serial) && !doubted.contains(serial))
            growth.interrupted.push_back(serial);
}

} // namespace

std::optional<Growth> registerGrowth(const QString &file, const game::RegisterExtent &played,
                                     const std::vector<game::Card> &inPlay,
                                     const std::optional<game::RegisterExtent> &told)
{
    const QString name = QFileInfo(file).fileName();
    Growth growth;
    growth.file = file;
    // Stands until the new part is accepted, so a Growth returned early with a problem does not
    // move the reader on.
    growth.extent = played;
    std::string text;
    try {
        text = game::readWholeFile(toPath(file), game::kMaxRegisterBytes);
    } catch (const game::FileError &error) {
        growth.problems.append(registerProblem(name, 0, QString::fromUtf8(error.what())));
        return growth;
    }
    // Compared before any parsing, so a register that did not grow costs no more than the reading.
    if (text.size() <= played.bytes)
        return std::nullopt;
    if (!game::textAsItWas(text, played)) {
        growth.problems.append(registerChangedProblem(name));
        return growth;
    }
    const game::RegisterContents contents = game::readRegister(text);
    growth.ended = contents.ended;
    growth.awaitingPrinter = contents.awaitingPrinter;
    const game::RegisterExtent now = game::extentOf(text, contents);
    if (now.bytes <= played.bytes)
        return std::nullopt; // only part of a line more: it comes whole later
    growth.extent = now;
    // The extent has moved on already: a clash found here is told in problems, but does not hold
    // back the other cards or the news.
    growth.cards = notInPlay(contents.cards, inPlay, name, growth.problems);
    // A view into text, which has to outlive it. The part was checked above, so it is what was
    // read before.
    std::string_view before = std::string_view(text).substr(0, std::size_t(played.bytes));
    // Cards and news may start from different places. With played at 1000 bytes and told at 1500,
    // the news is what changed after byte 1500; should the text no longer match told, it is
    // counted from 1000 again.
    if (told && told->bytes > played.bytes) {
        if (const std::optional<std::string_view> heard = game::textAsItWas(text, *told))
            before = *heard;
    }
    printersWord(game::readRegister(before), contents, inPlay, growth);
    return growth;
}

bool awaitsPrinter(const QString &file)
{
    try {
        return game::readRegister(game::readWholeFile(toPath(file), game::kMaxRegisterBytes)).awaitingPrinter;
    } catch (const game::FileError &) {
        return false;
    }
}

NewRuns newRunsOfWindow(const QString &folder, const QString &sheetWindow, const QStringList &known)
{
    QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
    // The folder lists by name, and a stable sort keeps that order among files with the same time
    // of change.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    NewRuns found;
    for (const QFileInfo &info : files) {
        const QString file = info.absoluteFilePath();
        // Compared as text, so known must hold absolute paths in the form that looked gives them.
        if (known.contains(file))
            continue;
        game::RegisterContents contents;
        try {
            contents = game::readRegister(game::readWholeFile(toPath(file), game::kMaxRegisterBytes));
        } catch (const game::FileError &) {
            // Left out of looked, so a file that cannot be read now is tried again at the next
            // call.
            continue;
        }
        // A register just made may not have its first line yet.
        if (!contents.readable)
            continue;
        // Added whatever its window, so that a caller who puts looked into known does not have
        // registers of other windows read again.
        found.looked.append(file);
        // Without this test an empty sheetWindow would equal that of a register that names none.
        if (!sheetWindow.isEmpty() && QString::fromStdString(contents.sheetWindow) == sheetWindow)
            found.ofWindow.append(file);
    }
    return found;
}

std::optional<std::vector<game::Card>> cardsJoining(const QString &file, const game::RegisterExtent &extent,
                                                    const std::vector<game::Card> &inPlay, QString &problem)
{
    const QString name = QFileInfo(file).fileName();
    std::string text;
    try {
        text = game::readWholeFile(toPath(file), game::kMaxRegisterBytes);
    } catch (const game::FileError &error) {
        problem = registerProblem(name, 0, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    // Only the part the extent names is parsed: cards printed after that moment belong to a later
    // event, or to none.
    const std::optional<std::string_view> part = game::textAsItWas(text, extent);
    if (!part) {
        problem = registerChangedProblem(name);
        return std::nullopt;
    }
    QStringList problems;
    std::vector<game::Card> joining = notInPlay(game::readRegister(*part).cards, inPlay, name, problems);
    // Stricter than registerGrowth: a single clash fails the whole part, since a replay with some
    // cards left out would not be the same game.
    if (!problems.isEmpty()) {
        problem = problems.join(QStringLiteral("; "));
        return std::nullopt;
    }
    return joining;
}

bool rebuildJoinedCards(const std::vector<game::JournalEvent> &events, CardSet &set,
                        std::vector<std::vector<game::Card>> &joining, QString &problem)
{
    for (const game::JournalEvent &event : events) {
        if (event.kind != game::JournalEvent::Kind::Cards)
            continue;
        const QString file = QString::fromStdString(event.file);
        // set.cards has grown by the earlier events. If the first brought serials up to 120 and
        // the second's extent reaches 150, the second gives only those from 121 on, though its
        // part of the file holds them all.
        std::optional<std::vector<game::Card>> cards = cardsJoining(file, event.extent, set.cards, problem);
        // The set and joining keep what earlier events added, so after a failure neither is as it
        // was passed in.
        if (!cards)
            return false;
        // Has to come before the move below, which leaves cards without its contents.
        takeGrowth(set, file, event.extent, *cards);
        joining.push_back(std::move(*cards));
    }
    return true;
}

void takeGrowth(CardSet &set, const QString &file, const game::RegisterExtent &extent,
                const std::vector<game::Card> &cards)
{
    // Added without looking for duplicates: the cards must be ones that notInPlay let through.
    set.cards.insert(set.cards.end(), cards.begin(), cards.end());
    const qsizetype at = set.files.indexOf(file);
    // files and extents go by the same index, so a new register is added to both, and a known one
    // has its extent replaced.
    if (at < 0) {
        set.files.append(file);
        set.extents.push_back(extent);
    } else if (std::size_t(at) < set.extents.size()) {
        set.extents[std::size_t(at)] = extent;
    }
}

} // namespace tombola::board
