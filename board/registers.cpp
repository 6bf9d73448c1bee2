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

LoadedCards loadRegisters(const QStringList &files)
{
    LoadedCards loaded;
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        std::string text;
        try {
            text = game::readWholeFile(std::filesystem::path(file.toStdU16String()), game::kMaxRegisterBytes);
        } catch (const game::FileError &error) {
            loaded.problems.append(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(error.what())));
            loaded.refused.append(file);
            continue;
        }
        const game::RegisterContents contents = game::readRegister(text);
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
        if (!contents.unconfirmedByPrinter.empty()) {
            loaded.problems.append(
                QStringLiteral("%1: la stampante non ha confermato di aver stampato le cartelle da %2 a %3 "
                               "(%4): sono in gioco, ma forse non sono state stampate")
                    .arg(name)
                    .arg(contents.unconfirmedByPrinter.front())
                    .arg(contents.unconfirmedByPrinter.back())
                    .arg(contents.unconfirmedByPrinter.size()));
        }
        if (!contents.canceledAtPrinter.empty()) {
            loaded.problems.append(
                QStringLiteral(
                    "%1: la stampante ha annullato la pagina delle cartelle da %2 a %3: non sono state "
                    "stampate e non sono in gioco")
                    .arg(name)
                    .arg(contents.canceledAtPrinter.front().serial)
                    .arg(contents.canceledAtPrinter.back().serial));
        }
        const std::string clash = game::mergeCards(loaded.set.cards, contents.cards);
        if (!clash.empty()) {
            loaded.problems.append(QStringLiteral("%1: %2").arg(name, fromUtf8(clash)));
            loaded.refused.append(file);
            continue;
        }
        loaded.cardsWithCanceled.insert(loaded.cardsWithCanceled.end(), contents.cardsWithCanceled.begin(),
                                        contents.cardsWithCanceled.end());
        if (loaded.set.files.isEmpty())
            loaded.set.runStart = fromUtf8(contents.runStart);
        loaded.set.files.append(QFileInfo(file).absoluteFilePath());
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
