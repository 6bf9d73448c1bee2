#include "printing/registerfile.h"

#include "game/appendfile.h"
#include "game/register.h"

#include <QFile>
#include <QUuid>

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

std::string newSheetSession()
{
    // 122 random bits from the system's source.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

RegisterFile::RegisterFile(QString folder, Clock now)
    : m_folder(std::move(folder))
    , m_now(std::move(now))
    , m_sheetWindow(newSheetSession())
{}

RegisterFile::~RegisterFile() = default;

void RegisterFile::setOrigin(std::string sheetWindow, std::optional<game::RunStyle> style)
{
    m_sheetWindow = std::move(sheetWindow);
    m_style = std::move(style);
}

void RegisterFile::runStarted(int)
{
    m_file.reset();
    m_runStart = m_now();
    m_pagesSent = 0;
    m_printed = false;
    m_pending.clear();
}

void RegisterFile::sheetSending(const SheetCards &cards)
{
    const int page = m_pagesSent + 1;
    std::string lines = game::pageLine(page, game::PageState::Sending);
    for (const game::Card &card : cards)
        lines += game::registerLine(card);
    write(std::move(lines));
    // On the disk before the page goes: a power cut after the printer took
    // it must not lose its cards.
    try {
        m_file->sync();
    } catch (const game::FileError &error) {
        fail(error.what());
    }
    m_pagesSent = page;
    m_pending.push_back(page);
}

void RegisterFile::sheetsPrinted(std::span<const SheetCards> sheets)
{
    if (sheets.empty())
        return;
    // Printed, even if the register fails to say so: its cards stay.
    m_printed = true;
    // The pages sent one by one are confirmed; those of a file come now, a
    // few hundred at a time rather than all 32,766 cards in one text.
    constexpr std::size_t kChunk = 64 * 1024;
    std::string lines;
    for (const SheetCards &cards : sheets) {
        if (!m_pending.empty()) {
            lines += game::pageLine(m_pending.front(), game::PageState::Printed);
            m_pending.pop_front();
        } else {
            for (const game::Card &card : cards)
                lines += game::registerLine(card);
        }
        if (lines.size() >= kChunk) {
            write(std::move(lines));
            lines.clear();
        }
    }
    if (!lines.empty())
        write(std::move(lines));
}

void RegisterFile::runEnded()
{
    if (!m_file)
        return;
    // Closed whatever happens: a register that failed once is not written
    // again by this run.
    std::string lines;
    for (const int page : m_pending)
        lines += game::pageLine(page, game::PageState::NotPrinted);
    lines += game::runEndLine();
    m_pending.clear();
    std::unique_ptr<game::AppendFile> file = std::move(m_file);
    if (!m_printed) {
        // Every page failed: no run to play with.
        file.reset();
        QFile::remove(m_path);
        return;
    }
    try {
        file->append(lines);
        file->sync();
    } catch (const game::FileError &error) {
        fail(error.what());
    }
}

void RegisterFile::write(std::string lines)
{
    const bool first = !m_file;
    if (first) {
        open();
        lines.insert(0,
                     game::registerHeader(game::RunOrigin{
                         m_runStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
                         m_sheetWindow, m_style}));
    }
    try {
        m_file->append(lines);
    } catch (const game::FileError &error) {
        // A failed append leaves nothing behind: a register that got not
        // even its first line goes, so that it is not taken for a run.
        if (first) {
            m_file.reset();
            QFile::remove(m_path);
        }
        fail(error.what());
    }
}

void RegisterFile::open()
{
    // Two runs started in the same second get a file each: a name taken,
    // by a file or anything else, moves on to the next.
    const QString stem = m_folder + QStringLiteral("/registro-")
        + m_runStart.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = stem + QStringLiteral(".csv");
    for (int n = 2;; ++n) {
        try {
            m_file = std::make_unique<game::AppendFile>(osPath(path), game::AppendFile::Opening::CreateNew);
            break;
        } catch (const game::NameTaken &) {
            if (n > 1000)
                fail("Troppi registri con lo stesso nome.");
            path = stem + QStringLiteral("-%1.csv").arg(n);
        } catch (const game::FileError &error) {
            fail(error.what());
        }
    }
    m_path = path;
    try {
        m_file->lockForWriting();
    } catch (const game::FileError &) {
        // The lock only tells readers that the run goes on: the register
        // is written without it.
    }
}

void RegisterFile::fail(const char *reason) const
{
    throw std::runtime_error(std::string("Il registro delle cartelle non è stato scritto. ") + reason);
}

} // namespace tombola
