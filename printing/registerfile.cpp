#include "printing/registerfile.h"

#include "game/appendfile.h"
#include "game/register.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tombola {

namespace {

std::filesystem::path osPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

RegisterFile::RegisterFile(QString folder, Clock now) : m_folder(std::move(folder)), m_now(std::move(now)) {}

RegisterFile::~RegisterFile() = default;

void RegisterFile::runStarted(int)
{
    m_file.reset();
    m_runStart = m_now();
}

void RegisterFile::sheetsPrinted(std::span<const SheetCards> sheets)
{
    if (sheets.empty())
        return;
    std::string lines;
    const bool first = !m_file;
    try {
        if (first) {
            open();
            lines = game::registerHeader(
                m_runStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
        }
        for (const SheetCards &cards : sheets) {
            for (const game::Card &card : cards)
                lines += game::registerLine(card);
        }
        m_file->append(lines);
    } catch (const game::FileError &error) {
        // A failed append leaves nothing behind: a register that got not
        // even its first line goes, so that it is not taken for a run.
        if (first && m_file) {
            m_file.reset();
            QFile::remove(m_path);
        }
        fail(error.what());
    }
}

void RegisterFile::runEnded()
{
    if (!m_file)
        return;
    // Closed whatever happens: a register that failed once is not written
    // again by this run.
    const std::unique_ptr<game::AppendFile> file = std::move(m_file);
    try {
        file->sync();
    } catch (const game::FileError &error) {
        fail(error.what());
    }
}

void RegisterFile::open()
{
    // Two runs started in the same second get a file each.
    const QString stem = m_folder + QStringLiteral("/registro-")
        + m_runStart.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = stem + QStringLiteral(".csv");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.csv").arg(n);
    m_file = std::make_unique<game::AppendFile>(osPath(path));
    m_path = path;
}

void RegisterFile::fail(const char *reason) const
{
    throw std::runtime_error(std::string("Il registro delle cartelle non è stato scritto. ") + reason);
}

} // namespace tombola
