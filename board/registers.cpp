#include "board/registers.h"

#include "game/appendfile.h"
#include "game/register.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace tombola::board {

namespace {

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
        if (latest.isEmpty() || written >= latestTime) {
            latest = file.absoluteFilePath();
            latestTime = written;
        }
    }
    return latest;
}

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
            loaded.problems.append(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(error.what())));
            loaded.refused.append(file);
            continue;
        }
        std::string_view read = text;
        if (std::size_t(i) < extents.size() && extents[std::size_t(i)]) {
            const std::optional<std::string_view> before = game::textAsItWas(text, *extents[std::size_t(i)]);
            if (!before) {
                loaded.problems.append(
                    QStringLiteral(
                        "%1: il registro non comincia più con le righe lette all'inizio della partita")
                        .arg(name));
                loaded.refused.append(file);
                continue;
            }
            read = *before;
        }
        const game::RegisterContents contents = game::readRegister(read);
        for (const game::ReadProblem &problem : contents.problems) {
            loaded.problems.append(
                problem.line > 0 ? QStringLiteral("%1, riga %2: %3")
                                       .arg(name, QString::number(problem.line), fromUtf8(problem.message))
                                 : QStringLiteral("%1: %2").arg(name, fromUtf8(problem.message)));
        }
        if (!contents.readable) {
            loaded.refused.append(file);
            continue;
        }
        if (!contents.unconfirmed.empty()) {
            loaded.problems.append(
                QStringLiteral(
                    "%1: la stampa si è interrotta mentre si inviava una pagina: le cartelle da %2 a %3 "
                    "sono in gioco, ma forse non sono state stampate")
                    .arg(name)
                    .arg(contents.unconfirmed.front())
                    .arg(contents.unconfirmed.back()));
        }
        const std::string clash = game::mergeCards(loaded.set.cards, contents.cards);
        if (!clash.empty()) {
            loaded.problems.append(QStringLiteral("%1: %2").arg(name, fromUtf8(clash)));
            loaded.refused.append(file);
            continue;
        }
        if (loaded.set.files.isEmpty())
            loaded.set.runStart = fromUtf8(contents.runStart);
        loaded.set.files.append(QFileInfo(file).absoluteFilePath());
        loaded.set.extents.push_back(game::extentOf(read, contents));
    }
    return loaded;
}

QString cardSetText(const CardSet &set, bool boardBlocks)
{
    const QString blocks = boardBlocks ? QStringLiteral(" e i blocchi del tabellone") : QString();
    if (set.files.isEmpty())
        return boardBlocks ? QStringLiteral("Nessun registro: giocano i soli blocchi del tabellone")
                           : QStringLiteral("Nessun registro e nessun blocco in gioco");
    const QString cards = set.cards.size() == 1 ? QStringLiteral("1 cartella")
                                                : QStringLiteral("%1 cartelle").arg(set.cards.size());
    const QString run = set.runStart.isEmpty() ? QFileInfo(set.files.first()).fileName()
                                               : QStringLiteral("stampa del %1").arg(set.runStart);
    const QString more = set.files.size() > 1
        ? QStringLiteral(" (e altri %1 registri)").arg(set.files.size() - 1)
        : QString();
    return QStringLiteral("Registro: %1%2 — %3%4").arg(run, more, cards, blocks);
}

} // namespace tombola::board
