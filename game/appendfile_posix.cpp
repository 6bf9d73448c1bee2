// The POSIX side of AppendFile: open, write, fsync, ftruncate.
#include "game/osfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tombola::game {

namespace {

// Read errno straight after the call that failed: a later call, even close(), may overwrite it.
os::ErrorCode lastError()
{
    return static_cast<os::ErrorCode>(errno);
}

} // namespace

namespace os {

// Gives only the cause; fail() adds the action and the path. A code without a sentence here is
// shown by its number.
std::string reason(ErrorCode code)
{
    switch (code) {
    case ENOSPC: return "Spazio su disco esaurito";
    case EDQUOT: return "Spazio su disco esaurito (quota dell'utente raggiunta)";
    case EFBIG: return "Il file ha raggiunto la dimensione massima consentita";
    case EACCES:
    case EPERM: return "Permesso negato";
    case EROFS: return "Il disco è di sola lettura";
    case ENOENT: return "Il file o la cartella non esiste";
    case ENOTDIR: return "Una parte del percorso non è una cartella";
    case EISDIR: return "Il percorso è una cartella, non un file";
    case ENAMETOOLONG: return "Il nome del file è troppo lungo";
    case EIO: return "Errore di lettura o scrittura sul disco";
    case EMFILE:
    case ENFILE: return "Troppi file aperti";
    case ELOOP: return "Il percorso contiene troppi collegamenti simbolici";
    case ENODEV:
    case ENXIO: return "Il dispositivo non è disponibile";
    default: return "Errore di sistema " + std::to_string(code);
    }
}

ErrorCode makeFolder(const std::filesystem::path &folder)
{
    if (::mkdir(folder.c_str(), 0777) == 0)
        return 0;
    const ErrorCode error = lastError();
    struct stat info
    {};
    // A folder that is already there counts as success, but EEXIST also comes back for a plain
    // file of that name, so stat decides. It follows symbolic links: a link to a folder passes.
    if (error == EEXIST && ::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    return error;
}

ErrorCode syncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    // Taken before close(), which may change errno.
    const ErrorCode error = ::fsync(fd) == 0 ? 0 : lastError();
    ::close(fd);
    return error;
}

ErrorCode readFile(const std::filesystem::path &path, std::uintmax_t maxBytes, std::string &text,
                   bool &tooLarge)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    ErrorCode error = 0;
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        error = lastError();
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = ENODEV;
    // A file already too large is turned away before any memory is set aside for it; the caller
    // sees tooLarge with error 0.
    tooLarge = error == 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes;
    if (error == 0 && !tooLarge) {
        // Up to one byte more than allowed, to notice a file that grew since.
        text.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t done = 0;
        for (;;) {
            // Full but still within the limit, so the file grew: with maxBytes 100 and a size of
            // 40 the buffer goes from 41 to 82, then to 101. It needs no more than maxBytes + 1,
            // since that one byte already proves the file too large.
            if (done == text.size())
                text.resize(std::min<std::uintmax_t>(2 * text.size(), maxBytes + 1));
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = lastError();
                break;
            }
            done += static_cast<std::size_t>(n);
            if (n == 0 || done > maxBytes)
                break;
        }
        // Drops the spare bytes, or the text would end in zeros.
        text.resize(done);
        tooLarge = done > maxBytes;
    }
    ::close(fd);
    return error;
}

} // namespace os

os::ErrorCode AppendFile::Handle::open(const std::filesystem::path &path, std::unique_ptr<Handle> &handle,
                                       bool &created)
{
    created = false;
    // Tried first without O_CREAT, because a plain creating open would not tell whether the file
    // was there. With O_EXCL the second open succeeds only if it made the file, and AppendFile
    // relies on created to know whether the parent folder needs a sync.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        return lastError();
    handle.reset(new Handle(fd));
    return 0;
}

AppendFile::Handle::~Handle()
{
    ::close(static_cast<int>(m_native));
}

os::ErrorCode AppendFile::Handle::size(std::uint64_t &size)
{
    struct stat info
    {};
    if (::fstat(static_cast<int>(m_native), &info) != 0)
        return lastError();
    // Anything but a regular file reports 0, which makes cutUnfinishedLine leave it alone.
    size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    return 0;
}

// pread leaves the descriptor's own position alone. Reaching the end of the file is no error: done
// is then less than length, and the caller must compare the two.
os::ErrorCode AppendFile::Handle::readAt(std::uint64_t offset, char *data, std::size_t length,
                                         std::size_t &done)
{
    done = 0;
    while (done < length) {
        const ssize_t n = ::pread(static_cast<int>(m_native), data + done, length - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// O_APPEND puts each write at the end of the file as it is at that moment. write may take only
// part of the text, say 3 of 10 bytes; the 7 left go in the next round. After an error the part
// already written is left for AppendFile::append to cut off.
os::ErrorCode AppendFile::Handle::append(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(static_cast<int>(m_native), text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        // A write that takes nothing and reports no error would loop for ever.
        if (n == 0)
            return ENOSPC;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

os::ErrorCode AppendFile::Handle::truncate(std::uint64_t size)
{
    while (::ftruncate(static_cast<int>(m_native), static_cast<off_t>(size)) != 0)
        if (errno != EINTR)
            return lastError();
    return 0;
}

os::ErrorCode AppendFile::Handle::sync()
{
    // EINVAL: a device that keeps nothing to make durable.
    while (::fsync(static_cast<int>(m_native)) != 0)
        if (errno != EINTR)
            return errno == EINVAL ? 0 : lastError();
    return 0;
}

} // namespace tombola::game
