// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/session.h"

#include "board/growth.h"
#include "board/texts.h"
#include "game/appendfile.h"
#include "game/register.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <filesystem>
#include <stdexcept>

namespace tombola::board {

namespace {

// Must match the names made by newJournalPath, or findUnfinished would not see the journals
// written here.
const QString kJournalPattern = QStringLiteral("partita-*.txt");

// Goes through UTF-16, so that accented letters in a folder name do not depend on the platform's
// narrow encoding.
std::filesystem::path toPath(const QString &file)
{
    return std::filesystem::path(file.toStdU16String());
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A new journal, named by the time it is made, to the millisecond, so that
// names sort as the games were played; a name taken already (by a file or
// anything else) moves on a millisecond, and nothing there is written into.
std::unique_ptr<game::AppendFile> newJournal(const QString &folder)
{
    QDateTime when = QDateTime::currentDateTime();
    for (int tries = 0;; ++tries) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("partita-%1.txt").arg(when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz"))));
        try {
            return std::make_unique<game::AppendFile>(toPath(path), game::AppendFile::Opening::CreateNew);
        } catch (const game::NameTaken &) {
            if (tries == 1000)
                throw;
        }
        when = when.addMSecs(1);
    }
}

// Counts the numbers still out, not the draws made: Draw 12, Draw 47, Undo gives 1. The floor at 0
// keeps a stray Undo from cancelling a later Draw.
int numbersOut(const std::vector<game::JournalEvent> &events)
{
    int drawn = 0;
    for (const game::JournalEvent &event : events) {
        if (event.kind == game::JournalEvent::Kind::Draw)
            ++drawn;
        else if (event.kind == game::JournalEvent::Kind::Undo)
            drawn = std::max(0, drawn - 1);
    }
    return drawn;
}

} // namespace

namespace {

// The journal's game, when it stopped before its end with at least one
// number out or cannot be read at all.
std::optional<Unfinished> examineJournal(const QFileInfo &journal, bool *finished = nullptr)
{
    Unfinished found;
    found.journal = journal.absoluteFilePath();
    // A journal that cannot be read at all is told, not passed over: it may
    // hold the game the host wants back.
    try {
        found.contents
            = game::readJournal(game::readWholeFile(toPath(found.journal), game::kMaxJournalBytes));
    } catch (const game::FileError &error) {
        found.problem = unreadableJournalProblem(QString::fromUtf8(error.what()));
        return found;
    }
    if (!found.contents.readable) {
        found.problem = text(Text::JournalDamagedFromStart);
        if (!found.contents.problems.empty())
            found.problem += QStringLiteral(" (%1)").arg(fromUtf8(found.contents.problems.front().message));
        return found;
    }
    found.drawn = numbersOut(found.contents.events);
    if (found.drawn == 0)
        return std::nullopt;

    QStringList files;
    for (const std::string &file : found.contents.start.registers)
        files.append(fromUtf8(file));
    // Each register as far as the game read it: a run that went on since
    // does not change the game's cards.
    found.cards = loadRegisters(files, found.contents.start.extents);
    const game::JournalStart &start = found.contents.start;
    if (!found.cards.refused.isEmpty() || static_cast<int>(found.cards.set.cards.size()) != start.cardCount
        || game::cardsFingerprint(found.cards.set.cards) != start.cardsFingerprint) {
        found.problem = text(Text::CardsChanged);
        if (!found.cards.problems.isEmpty())
            found.problem
                += QStringLiteral(" (") + found.cards.problems.join(QStringLiteral("; ")) + QLatin1Char(')');
        return found;
    }
    // The cards that joined while the game was played (a run that went on).
    std::vector<std::vector<game::Card>> joining;
    std::vector<game::Card> initial = found.cards.set.cards;
    QString joinProblem;
    if (!rebuildJoinedCards(found.contents.events, found.cards.set, joining, joinProblem)) {
        found.problem = text(Text::CardsChanged) + QStringLiteral(" (") + joinProblem + QLatin1Char(')');
        return found;
    }
    try {
        found.game = std::make_shared<game::Game>(
            game::replay(start, std::move(initial), found.contents.events, joining));
    } catch (const std::invalid_argument &error) {
        found.problem = journalDisagreesProblem(QString::fromUtf8(error.what()));
        return found;
    }
    if (found.game->finished()) {
        if (finished)
            *finished = true;
        return std::nullopt;
    }
    return found;
}

// When a journal was made, from its name; invalid for another name.
QDateTime madeAt(const QFileInfo &journal)
{
    return QDateTime::fromString(journal.completeBaseName().mid(QStringLiteral("partita-").size()),
                                 QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz"));
}

} // namespace

std::optional<Unfinished> findUnfinished(const QString &journalsFolder)
{
    const QFileInfoList journals
        = QDir(journalsFolder).entryInfoList({kJournalPattern}, QDir::Files, QDir::Name);
    if (journals.isEmpty())
        return std::nullopt;
    return examineJournal(journals.last());
}

std::vector<Unfinished> findUnfinishedGames(const QString &journalsFolder)
{
    const QFileInfoList journals
        = QDir(journalsFolder).entryInfoList({kJournalPattern}, QDir::Files, QDir::Name);
    std::vector<Unfinished> games;
    if (journals.isEmpty())
        return games;
    const QDateTime newestMade = madeAt(journals.last());
    for (qsizetype i = journals.size() - 1; i >= 0 && int(games.size()) < kMostUnfinishedOffered; --i) {
        // An older game still written after the newest began was played
        // beside it; one that stopped before it was left for it.
        if (i != journals.size() - 1 && (!newestMade.isValid() || journals[i].lastModified() <= newestMade))
            continue;
        if (std::optional<Unfinished> found = examineJournal(journals[i]))
            games.push_back(std::move(*found));
    }
    return games;
}

std::optional<QDateTime> lastFinishedGameEnd(const QString &journalsFolder, const QDateTime &notBefore)
{
    QFileInfoList journals = QDir(journalsFolder).entryInfoList({kJournalPattern}, QDir::Files, QDir::Name);
    std::stable_sort(journals.begin(), journals.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    for (const QFileInfo &journal : journals) {
        if (journal.lastModified() < notBefore)
            break;
        bool finished = false;
        examineJournal(journal, &finished);
        if (finished)
            return journal.lastModified();
    }
    return std::nullopt;
}

GameSession::GameSession(QString journalsFolder) : m_folder(std::move(journalsFolder))
{
    start({}, {});
}

GameSession::~GameSession()
{
    catchUp();
}

void GameSession::catchUp() noexcept
{
    // A last try for the events taken without a journal, before the game
    // is left (the board closes, another game begins): when it fails there
    // is nothing more to do, and the journal stops where it stopped.
    if (m_written >= m_events.size())
        return;
    try {
        bool inTheFile = false;
        write(nullptr, inTheFile);
    } catch (...) {}
}

void GameSession::start(CardSet cards, game::GameOptions options)
{
    catchUp();
    m_cards = std::move(cards);
    m_game = std::make_unique<game::Game>(m_cards.cards, options);
    m_start = {};
    m_start.options = options;
    m_start.money = m_nextMoney;
    for (const QString &file : m_cards.files)
        m_start.registers.push_back(file.toStdString());
    if (m_cards.extents.size() == std::size_t(m_cards.files.size()))
        m_start.extents.assign(m_cards.extents.begin(), m_cards.extents.end());
    m_start.cardCount = static_cast<int>(m_cards.cards.size());
    m_start.cardsFingerprint = game::cardsFingerprint(m_cards.cards);
    m_start.started
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    m_events.clear();
    m_written = 0;
    m_journal.reset();
    m_rewrite = true;
}

void GameSession::resume(const Unfinished &unfinished)
{
    catchUp();
    m_cards = unfinished.cards.set;
    m_game = std::make_unique<game::Game>(*unfinished.game);
    m_start = unfinished.contents.start;
    m_nextMoney = m_start.money;
    m_events = unfinished.contents.events;
    m_written = m_events.size();
    m_journal.reset();
    m_rewrite = true;
    // An intact journal goes on; one with a damaged tail is kept as it is
    // and the game goes on in a new one.
    if (unfinished.contents.problems.empty()) {
        try {
            m_journal = std::make_unique<game::AppendFile>(toPath(unfinished.journal));
            m_rewrite = false;
        } catch (const game::FileError &) {}
    }
}

// Events count here, not numbers out: after one draw and its undo there are two events, so the
// options stay fixed until a new game starts.
bool GameSession::setOptions(game::GameOptions options)
{
    if (hasEvents())
        return false;
    start(std::move(m_cards), options);
    return true;
}

bool GameSession::setMoney(std::optional<game::MoneySettings> money)
{
    if (hasEvents() || (money && !game::moneyProblem(*money).empty()))
        return false;
    m_start.money = money;
    m_nextMoney = money;
    return true;
}

void GameSession::setMoneyForNextGames(std::optional<game::MoneySettings> money)
{
    if (money && !game::moneyProblem(*money).empty())
        money.reset();
    m_nextMoney = money;
}

QString GameSession::journalPath() const
{
    return m_journal ? QString::fromStdU16String(m_journal->path().u16string()) : QString();
}

Outcome GameSession::notSaved(const game::FileError &error)
{
    return Outcome{Outcome::Kind::NotSaved, journalNotWritableText(QString::fromUtf8(error.what())),
                   error.trouble()};
}

Outcome GameSession::writeWholeJournal(const game::JournalEvent *event)
{
    std::string text = game::journalHeader(m_start);
    for (const game::JournalEvent &before : m_events)
        text += game::journalLine(before);
    if (event)
        text += game::journalLine(*event);
    std::unique_ptr<game::AppendFile> journal;
    try {
        journal = newJournal(m_folder);
        journal->appendDurably(text);
        m_journal = std::move(journal);
        m_rewrite = false;
        m_written = m_events.size();
    } catch (const game::FileError &error) {
        // Half a new journal would be taken for the newest game; only the
        // one made here goes.
        if (journal) {
            const std::filesystem::path made = journal->path();
            journal.reset();
            std::error_code ignored;
            std::filesystem::remove(made, ignored);
        }
        return notSaved(error);
    }
    return {};
}

Outcome GameSession::write(const game::JournalEvent *event, bool &inTheFile)
{
    inTheFile = false;
    if (m_rewrite)
        return writeWholeJournal(event);
    std::string text;
    for (std::size_t i = m_written; i < m_events.size(); ++i)
        text += game::journalLine(m_events[i]);
    if (event)
        text += game::journalLine(*event);
    try {
        // All at once: a failed append leaves nothing of the text behind,
        // so the journal stays whole as far as it goes and is gone on with
        // once there is room.
        m_journal->append(text);
    } catch (const game::FileError &error) {
        if (error.trouble() == game::FileTrouble::Other) {
            m_journal.reset();
            m_rewrite = true;
        }
        return notSaved(error);
    }
    try {
        m_journal->sync();
    } catch (const game::FileError &error) {
        // The lines are in the file, perhaps not on the disk, and a sync
        // that failed once cannot be trusted again: the journal stays as
        // it is and the next write makes a new one with the whole game.
        inTheFile = true;
        m_journal.reset();
        m_rewrite = true;
        return notSaved(error);
    }
    m_written = m_events.size();
    return {};
}

Outcome GameSession::record(const game::JournalEvent &event)
{
    const bool behind = m_written < m_events.size();
    bool inTheFile = false;
    Outcome outcome = write(&event, inTheFile);
    if (outcome.done()) {
        m_events.push_back(event);
        m_written = m_events.size();
        outcome.savedAgain = behind;
        return outcome;
    }
    // Room or permission may come back, and the events taken meanwhile are
    // written then; an event whose line reached the file is the game's
    // whatever the trouble, since a restart would read it there. Any other
    // failure holds the event back.
    if (!inTheFile && outcome.trouble == game::FileTrouble::Other)
        return outcome;
    m_events.push_back(event);
    outcome.kind = Outcome::Kind::Unjournaled;
    return outcome;
}

Outcome GameSession::startInstead(CardSet cards, game::GameOptions options)
{
    start(std::move(cards), options);
    return writeWholeJournal(nullptr);
}

Outcome GameSession::draw(int number)
{
    // Asked before the journal is written: a refused number leaves no line.
    if (const std::optional<game::DrawRefusal> refusal = m_game->refusal(number))
        return {Outcome::Kind::Refused, refusalText(*refusal, number)};
    Outcome outcome = record({game::JournalEvent::Kind::Draw, number});
    if (outcome.taken()) {
        if (const auto late = m_game->draw(number))
            return {Outcome::Kind::Refused, refusalText(*late, number)};
    }
    return outcome;
}

Outcome GameSession::undo()
{
    if (m_game->draws().empty())
        return {Outcome::Kind::Refused, text(Text::NothingToUndo)};
    Outcome outcome = record({game::JournalEvent::Kind::Undo, 0});
    if (outcome.taken())
        m_game->undo();
    return outcome;
}

Outcome GameSession::confirm()
{
    if (m_game->pendingWinners().empty())
        return {Outcome::Kind::Refused, text(Text::NothingToConfirm)};
    Outcome outcome = record({game::JournalEvent::Kind::Confirm, 0});
    if (outcome.taken())
        m_game->confirm();
    return outcome;
}

Outcome GameSession::setAside()
{
    if (m_game->pendingWinners().empty())
        return {Outcome::Kind::Refused, text(Text::NothingToConfirm)};
    Outcome outcome = record({game::JournalEvent::Kind::SetAside, 0});
    if (outcome.taken())
        m_game->setAside();
    return outcome;
}

Outcome GameSession::addCards(const QString &file, const game::RegisterExtent &extent,
                              std::vector<game::Card> cards)
{
    if (!m_game->pendingWinners().empty())
        return {Outcome::Kind::Refused, text(Text::NothingToConfirm)};
    if (!hasEvents()) {
        // Nothing played yet: the game starts again over all the cards.
        CardSet grown = m_cards;
        takeGrowth(grown, file, extent, cards);
        try {
            start(std::move(grown), m_game->options());
        } catch (const std::invalid_argument &error) {
            return {Outcome::Kind::Refused, QString::fromUtf8(error.what())};
        }
        return {};
    }
    // Asked before the journal is written: cards the game refuses leave no
    // line.
    game::Game trial = *m_game;
    try {
        trial.addCards(cards);
    } catch (const std::invalid_argument &error) {
        return {Outcome::Kind::Refused, QString::fromUtf8(error.what())};
    }
    game::JournalEvent event{game::JournalEvent::Kind::Cards, 0};
    event.file = file.toStdString();
    event.extent = extent;
    Outcome outcome = record(event);
    if (outcome.taken()) {
        *m_game = std::move(trial);
        takeGrowth(m_cards, file, extent, cards);
    }
    return outcome;
}

} // namespace tombola::board
