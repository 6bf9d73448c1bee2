#include "game/appendfile.h"

#include "game/osfile.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace tombola::game {

namespace {

[[noreturn]] void fail(os::ErrorCode code, std::string_view action, const std::filesystem::path &path)
{
    const std::u8string name = path.u8string();
    throw FileError(os::reason(code) + ": impossibile " + std::string(action) + " «"
                    + std::string(name.begin(), name.end()) + "».");
}

void check(os::ErrorCode code, std::string_view action, const std::filesystem::path &path)
{
    if (code != 0)
        fail(code, action, path);
}

} // namespace

AppendFile::AppendFile(const std::filesystem::path &path, Opening opening) : m_path(path)
{
    // The missing folders from the outermost in; each, and the folder it is
    // made in, gets its list of names synced with the file's first sync.
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path folder = path.parent_path(); !folder.empty() && folder != folder.parent_path();
         folder = folder.parent_path()) {
        // Only a folder known to be missing is made; any other trouble
        // (a folder we may not look into) shows when the file is opened.
        std::error_code error;
        if (std::filesystem::status(folder, error).type() != std::filesystem::file_type::not_found)
            break;
        missing.push_back(folder);
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        check(os::makeFolder(*folder), "creare la cartella", *folder);
        m_unsyncedFolders.push_back(folder->parent_path());
    }

    bool created = false;
    const os::ErrorCode error = Handle::open(path, opening == Opening::CreateNew, m_handle, created);
    if (error == os::kNameTaken) {
        const std::u8string name = path.u8string();
        throw NameTaken("Il file «" + std::string(name.begin(), name.end()) + "» esiste già.");
    }
    check(error, "aprire il file", path);
    if (created)
        m_unsyncedFolders.push_back(path.parent_path());
    cutUnfinishedLine();
}

AppendFile::~AppendFile() = default;

void AppendFile::cutUnfinishedLine()
{
    // A line that a crash left without its end would run into the next one
    // appended, and both would read as damaged. It was never confirmed
    // (append had not returned), so it goes.
    std::uint64_t size = 0;
    check(m_handle->size(size), "leggere il file", m_path);
    std::uint64_t end = size;
    char buffer[4096];
    while (end > 0) {
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(end, sizeof buffer));
        std::size_t done = 0;
        check(m_handle->readAt(end - length, buffer, length, done), "leggere il file", m_path);
        if (done != length)
            return; // the file changed under us: leave it as it is
        std::size_t i = length;
        while (i > 0 && buffer[i - 1] != '\n')
            --i;
        if (i > 0) {
            end -= length - i;
            break;
        }
        end -= length;
    }
    if (end != size)
        check(m_handle->truncate(end), "correggere il file", m_path);
}

void AppendFile::append(std::string_view text)
{
    if (text.empty())
        return;
    std::uint64_t size = 0;
    check(m_handle->size(size), "scrivere il file", m_path);
    if (const os::ErrorCode error = m_handle->append(text)) {
        // Whatever part of the text made it in goes again, so that the next
        // append, once there is room, starts on a line of its own.
        m_handle->truncate(size);
        fail(error, "scrivere il file", m_path);
    }
}

void AppendFile::sync()
{
    check(m_handle->sync(), "salvare il file", m_path);
    while (!m_unsyncedFolders.empty()) {
        const std::filesystem::path folder = m_unsyncedFolders.back();
        if (!folder.empty())
            check(os::syncFolder(folder), "salvare la cartella", folder);
        m_unsyncedFolders.pop_back();
    }
}

void AppendFile::appendDurably(std::string_view text)
{
    append(text);
    sync();
}

const std::filesystem::path &AppendFile::path() const
{
    return m_path;
}

bool AppendFile::lockForWriting()
{
    // A reader asking beingWritten() holds the lock for an instant; a few
    // tries outlast it.
    for (int attempt = 0; attempt < 50; ++attempt) {
        bool taken = false;
        check(m_handle->lock(taken), "bloccare il file", m_path);
        if (taken)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

FolderLock::FolderLock(const std::filesystem::path &folder)
{
    check(os::lockFolder(folder, m_native), "aprire la cartella", folder);
}

FolderLock::~FolderLock()
{
    if (m_native != kNone)
        os::unlockFolder(m_native);
}

bool beingWritten(const std::filesystem::path &path)
{
    bool locked = false;
    check(os::lockedForWriting(path, locked), "leggere il file", path);
    return locked;
}

std::string readWholeFile(const std::filesystem::path &path, std::uintmax_t maxBytes)
{
    std::string text;
    bool tooLarge = false;
    check(os::readFile(path, maxBytes, text, tooLarge), "leggere il file", path);
    if (tooLarge) {
        const std::u8string name = path.u8string();
        const std::uintmax_t megabytes = maxBytes / (1024 * 1024);
        throw FileError(
            "Il file «" + std::string(name.begin(), name.end()) + "» è troppo grande: supera "
            + (megabytes > 0 ? std::to_string(megabytes) + " MB" : std::to_string(maxBytes) + " byte") + ".");
    }
    return text;
}

} // namespace tombola::game
