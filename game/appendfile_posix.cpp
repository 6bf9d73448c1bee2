// The POSIX side of AppendFile: open, write, fdatasync, ftruncate, flock.
#include "game/osfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tombola::game {

namespace {

// Read errno straight after the call that failed: a later call, even close(), may overwrite it.
os::ErrorCode lastError()
{
    return static_cast<os::ErrorCode>(errno);
}

// What the thing open on fd is, as an error for anything but a regular
// file (and, where allowed, a device).
os::ErrorCode kindOf(int fd, bool deviceAllowed)
{
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        return lastError();
    if (S_ISREG(info.st_mode) || (deviceAllowed && S_ISCHR(info.st_mode)))
        return 0;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (S_ISFIFO(info.st_mode))
        return os::kIsPipe;
    if (S_ISSOCK(info.st_mode))
        return os::kIsSocket;
    return os::kIsDevice;
}

// Opens without waiting (a pipe with no writer, a device that is not ready),
// then, for what may be used, waits as usual on reads and writes again.
os::ErrorCode openWithoutWaiting(const std::filesystem::path &path, int flags, bool deviceAllowed, int &fd)
{
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const os::ErrorCode error = lastError();
        // A socket cannot be opened at all, and says only ENXIO.
        struct stat info
        {};
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            return os::kIsSocket;
        return error == EEXIST ? os::kNameTaken : error;
    }
    os::ErrorCode error = kindOf(fd, deviceAllowed);
    if (error == 0) {
        const int was = ::fcntl(fd, F_GETFL);
        if (was < 0 || ::fcntl(fd, F_SETFL, was & ~O_NONBLOCK) != 0)
            error = lastError();
    }
    if (error != 0) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

} // namespace

namespace os {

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
    case EEXIST:
    case kNameTaken: return "Il file esiste già";
    case kIsPipe:
        return "Non è un file ma una pipe (FIFO), che il programma non legge per non restare in attesa";
    case kIsDevice: return "Non è un file ma un dispositivo, che il programma non legge";
    case kIsSocket: return "Non è un file ma un socket, che il programma non legge";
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
    int fd = -1;
    if (const ErrorCode error = openWithoutWaiting(path, O_RDONLY, false, fd))
        return error;
    ErrorCode error = 0;
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        error = lastError();
    tooLarge = error == 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes;
    if (error == 0 && !tooLarge) {
        // Up to one byte more than allowed, to notice a file that grew since.
        text.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t done = 0;
        for (;;) {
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
        text.resize(done);
        tooLarge = done > maxBytes;
    }
    ::close(fd);
    return error;
}

ErrorCode lockedForWriting(const std::filesystem::path &path, bool &locked)
{
    locked = false;
    int fd = -1;
    if (const ErrorCode error = openWithoutWaiting(path, O_RDONLY, false, fd))
        return error;
    // flock, not fcntl: its lock belongs to the writer's open file, so that
    // a reader closing the file in the writer's own process does not drop it.
    ErrorCode error = 0;
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            locked = true;
        else
            error = lastError();
        break;
    }
    ::close(fd);
    return error;
}

ErrorCode lockFolder(const std::filesystem::path &folder, std::intptr_t &native)
{
    native = -1;
    // flock works on a folder opened for reading alone: a read-only data
    // folder is held as well.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        ::close(fd);
        return error == EWOULDBLOCK ? 0 : static_cast<ErrorCode>(error);
    }
    native = fd;
    return 0;
}

void unlockFolder(std::intptr_t native)
{
    ::close(static_cast<int>(native));
}

} // namespace os

os::ErrorCode AppendFile::Handle::open(const std::filesystem::path &path, bool onlyNew,
                                       std::unique_ptr<Handle> &handle, bool &created)
{
    created = false;
    // A device stays allowed for writing: a full one is how a full disk is
    // tried.
    constexpr int kFlags = O_RDWR | O_APPEND;
    int fd = -1;
    os::ErrorCode error = onlyNew ? ENOENT : openWithoutWaiting(path, kFlags, true, fd);
    if (error == ENOENT) {
        error = openWithoutWaiting(path, kFlags | O_CREAT | O_EXCL, false, fd);
        created = error == 0;
        // Made by someone else in between: gone on with, unless only a new
        // file would do.
        if (error == os::kNameTaken && !onlyNew)
            error = openWithoutWaiting(path, kFlags, true, fd);
    }
    if (error != 0)
        return error;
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
    // The data and the size that reads it back; the times of the file can
    // wait. EINVAL: a device that keeps nothing to make durable.
    while (::fdatasync(static_cast<int>(m_native)) != 0)
        if (errno != EINTR)
            return errno == EINVAL ? 0 : lastError();
    return 0;
}

os::ErrorCode AppendFile::Handle::lock(bool &taken)
{
    taken = false;
    while (::flock(static_cast<int>(m_native), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK ? 0 : lastError();
    }
    taken = true;
    return 0;
}

} // namespace tombola::game
