#include "board/session.h"

#include "board/texts.h"
#include "game/register.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <filesystem>
#include <stdexcept>

namespace tombola::board {

namespace {

// A journal holds a line for each draw, undo and confirmation; a host who
// undoes again and again still stays far below this.
constexpr std::uintmax_t kMaxJournalBytes = 16u << 20;
const QString kJournalPattern = QStringLiteral("partita-*.txt");

std::filesystem::path toPath(const QString &file)
{
    return std::filesystem::path(file.toStdU16String());
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Named by the time it is made, to the millisecond, so that names sort as
// the games were played; a name taken already moves on a millisecond.
QString newJournalPath(const QString &folder)
{
    QDateTime when = QDateTime::currentDateTime();
    for (;;) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("partita-%1.txt").arg(when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz"))));
        if (!QFile::exists(path))
            return path;
        when = when.addMSecs(1);
    }
}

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

std::optional<Unfinished> findUnfinished(const QString &journalsFolder)
{
    const QFileInfoList journals
        = QDir(journalsFolder).entryInfoList({kJournalPattern}, QDir::Files, QDir::Name);
    if (journals.isEmpty())
        return std::nullopt;
    Unfinished found;
    found.journal = journals.last().absoluteFilePath();
    // A journal that cannot be read at all is told, not passed over: it may
    // hold the game the host wants back.
    try {
        found.contents = game::readJournal(game::readWholeFile(toPath(found.journal), kMaxJournalBytes));
    } catch (const game::FileError &error) {
        found.problem
            = QStringLiteral("il suo giornale non si può leggere (%1)").arg(QString::fromUtf8(error.what()));
        return found;
    }
    if (!found.contents.readable) {
        found.problem = QStringLiteral("il suo giornale è danneggiato fin dalla prima riga");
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
    found.cards = loadRegisters(files);
    const game::JournalStart &start = found.contents.start;
    // Cards already in play when the printer cancelled their page stay in
    // play, named as perhaps not printed: the game goes on as it was, and
    // a prize it confirmed is never taken back.
    if (found.cards.refused.isEmpty() && found.cards.cardsWithCanceled.size() != found.cards.set.cards.size()
        && static_cast<int>(found.cards.cardsWithCanceled.size()) == start.cardCount
        && game::cardsFingerprint(found.cards.cardsWithCanceled) == start.cardsFingerprint) {
        found.cards.set.cards = found.cards.cardsWithCanceled;
        found.cards.problems.append(QStringLiteral(
            "le cartelle della pagina annullata dalla stampante erano già in gioco in questa partita: "
            "restano in gioco, ma forse non sono state stampate"));
    }
    if (!found.cards.refused.isEmpty() || static_cast<int>(found.cards.set.cards.size()) != start.cardCount
        || game::cardsFingerprint(found.cards.set.cards) != start.cardsFingerprint) {
        found.problem
            = QStringLiteral("le cartelle dei suoi registri non sono più quelle con cui è stata giocata");
        if (!found.cards.problems.isEmpty())
            found.problem
                += QStringLiteral(" (") + found.cards.problems.join(QStringLiteral("; ")) + QLatin1Char(')');
        return found;
    }
    try {
        found.game
            = std::make_shared<game::Game>(game::replay(start, found.cards.set.cards, found.contents.events));
    } catch (const std::invalid_argument &error) {
        found.problem = QStringLiteral("il suo giornale non si accorda con le cartelle (%1)")
                            .arg(QString::fromUtf8(error.what()));
        return found;
    }
    if (found.game->finished())
        return std::nullopt;
    return found;
}

GameSession::GameSession(QString journalsFolder) : m_folder(std::move(journalsFolder))
{
    start({}, {});
}

void GameSession::start(CardSet cards, game::GameOptions options)
{
    m_cards = std::move(cards);
    m_game = std::make_unique<game::Game>(m_cards.cards, options);
    m_start = {};
    m_start.options = options;
    for (const QString &file : m_cards.files)
        m_start.registers.push_back(file.toStdString());
    m_start.cardCount = static_cast<int>(m_cards.cards.size());
    m_start.cardsFingerprint = game::cardsFingerprint(m_cards.cards);
    m_start.started
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    m_events.clear();
    m_journal.reset();
    m_rewrite = true;
}

void GameSession::resume(const Unfinished &unfinished)
{
    m_cards = unfinished.cards.set;
    m_game = std::make_unique<game::Game>(*unfinished.game);
    m_start = unfinished.contents.start;
    m_events = unfinished.contents.events;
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

bool GameSession::setOptions(game::GameOptions options)
{
    if (hasEvents())
        return false;
    start(std::move(m_cards), options);
    return true;
}

QString GameSession::journalPath() const
{
    return m_journal ? QString::fromStdU16String(m_journal->path().u16string()) : QString();
}

Outcome GameSession::record(const game::JournalEvent &event)
{
    auto notSaved = [](const char *why) {
        return Outcome{
            Outcome::Kind::NotSaved,
            QStringLiteral("Il giornale della partita non si può scrivere: %1").arg(QString::fromUtf8(why))};
    };
    if (!m_rewrite) {
        try {
            m_journal->appendDurably(game::journalLine(event));
        } catch (const game::FileError &error) {
            m_journal.reset();
            m_rewrite = true;
            return notSaved(error.what());
        }
    } else {
        const QString path = newJournalPath(m_folder);
        std::string text = game::journalHeader(m_start);
        for (const game::JournalEvent &before : m_events)
            text += game::journalLine(before);
        text += game::journalLine(event);
        try {
            auto journal = std::make_unique<game::AppendFile>(toPath(path));
            journal->appendDurably(text);
            m_journal = std::move(journal);
            m_rewrite = false;
        } catch (const game::FileError &error) {
            // Half a new journal would be taken for the newest game.
            std::error_code ignored;
            std::filesystem::remove(toPath(path), ignored);
            return notSaved(error.what());
        }
    }
    m_events.push_back(event);
    return {};
}

Outcome GameSession::draw(int number)
{
    std::optional<game::DrawRefusal> refusal;
    if (number < 1 || number > game::kNumbers)
        refusal = game::DrawRefusal::OutOfRange;
    else if (m_game->isDrawn(number))
        refusal = game::DrawRefusal::AlreadyDrawn;
    else if (!m_game->pendingWinners().empty())
        refusal = game::DrawRefusal::AwaitingConfirmation;
    else if (m_game->finished())
        refusal = game::DrawRefusal::GameOver;
    if (refusal)
        return {Outcome::Kind::Refused, refusalText(*refusal, number)};
    Outcome outcome = record({game::JournalEvent::Kind::Draw, number});
    if (outcome.done()) {
        if (const auto late = m_game->draw(number))
            return {Outcome::Kind::Refused, refusalText(*late, number)};
    }
    return outcome;
}

Outcome GameSession::undo()
{
    if (m_game->draws().empty())
        return {Outcome::Kind::Refused, QStringLiteral("Non c'è nessun numero da annullare.")};
    Outcome outcome = record({game::JournalEvent::Kind::Undo, 0});
    if (outcome.done())
        m_game->undo();
    return outcome;
}

Outcome GameSession::confirm()
{
    if (m_game->pendingWinners().empty())
        return {Outcome::Kind::Refused, QStringLiteral("Non c'è nessun premio da confermare.")};
    Outcome outcome = record({game::JournalEvent::Kind::Confirm, 0});
    if (outcome.done())
        m_game->confirm();
    return outcome;
}

QString refusalText(game::DrawRefusal refusal, int number)
{
    switch (refusal) {
    case game::DrawRefusal::OutOfRange:
        return QStringLiteral("Il numero %1 non è sul tabellone: i numeri vanno da 1 a 90.").arg(number);
    case game::DrawRefusal::AlreadyDrawn: {
        QString text = numberWithArticle(number) + QStringLiteral(" è già estratto.");
        text[0] = text[0].toUpper();
        return text;
    }
    case game::DrawRefusal::AwaitingConfirmation:
        return QStringLiteral("Prima si conferma il premio dell'ultima estrazione.");
    case game::DrawRefusal::GameOver: break;
    }
    return QStringLiteral("La partita è finita: «Nuova partita» per giocarne un'altra.");
}

} // namespace tombola::board
