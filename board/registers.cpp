#include "board/registers.h"

#include "board/texts.h"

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
            loaded.problems.append(registerProblem(name, 0, QString::fromUtf8(error.what())));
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
            loaded.problems.append(registerProblem(name, problem.line, fromUtf8(problem.message)));
        }
        if (!contents.readable) {
            loaded.refused.append(file);
            continue;
        }
        if (!contents.unconfirmed.empty()) {
            loaded.problems.append(
                unconfirmedCardsProblem(name, contents.unconfirmed.front(), contents.unconfirmed.back()));
        }
        const std::string clash = game::mergeCards(loaded.set.cards, contents.cards);
        if (!clash.empty()) {
            loaded.problems.append(registerProblem(name, 0, fromUtf8(clash)));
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

} // namespace tombola::board
