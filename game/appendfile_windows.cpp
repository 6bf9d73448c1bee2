// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of AppendFile: CreateFileW, WriteFile, FlushFileBuffers,
// SetEndOfFile, LockFileEx, with paths in UTF-16 as the system keeps them.
#include "game/osfile.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace tombola::game {

namespace {

// The last error is kept per thread and later calls overwrite it, so read it before any other
// system call.
os::ErrorCode lastError()
{
    return static_cast<os::ErrorCode>(::GetLastError());
}

// ERROR_DIRECTORY_NOT_SUPPORTED, which older headers lack.
constexpr os::ErrorCode kIsFolder = 336;

// Opening a folder as a file fails with ERROR_ACCESS_DENIED; this tells the
// two apart.
bool isFolder(const std::filesystem::path &path)
{
    // Callers save their error first, since this call may replace the last error. A path that
    // cannot be looked at counts as no folder, and the caller then reports the error it saved.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE handleOf(std::intptr_t native)
{
    return reinterpret_cast<HANDLE>(native);
}

// ReadFile and WriteFile take at most a DWORD at a time.
DWORD chunkOf(std::size_t length)
{
    // 1 GiB, so the cast to DWORD cannot lose bits. The callers loop: 2.5 GiB goes in rounds of 1,
    // 1 and 0.5 GiB.
    constexpr std::size_t kMaxChunk = 1u << 30;
    return static_cast<DWORD>(length < kMaxChunk ? length : kMaxChunk);
}

// What an open handle is, as an error for anything but a file on a disk
// (and, where allowed, a device).
os::ErrorCode kindOf(HANDLE file, bool deviceAllowed)
{
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK: return 0;
    case FILE_TYPE_PIPE: return os::kIsPipe;
    case FILE_TYPE_CHAR: return deviceAllowed ? 0 : os::kIsDevice;
    default: return os::kIsDevice;
    }
}

// The writer's lock is one byte far beyond any register's end: Windows locks
// keep others from reading what they cover, and the file itself stays
// readable.
OVERLAPPED lockPlace()
{
    OVERLAPPED place{};
    place.Offset = 0xFFFFFFFEu;
    place.OffsetHigh = 0x7FFFFFFFu;
    return place;
}

// Opens an existing file to read, while others may keep writing (a journal
// being read while the board plays): the handle, or INVALID_HANDLE_VALUE
// with the error; an open handle that is no file on a disk comes with its
// error too, to be closed.
os::ErrorCode openToRead(const std::filesystem::path &path, HANDLE &file)
{
    file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const os::ErrorCode error = lastError();
        return isFolder(path) ? kIsFolder : error;
    }
    return kindOf(file, false);
}

// The offset counts from the place named by from: the start for FILE_BEGIN, the end for FILE_END,
// where 0 means the end itself.
os::ErrorCode moveTo(HANDLE file, std::uint64_t offset, DWORD from)
{
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, distance, nullptr, from) ? 0 : lastError();
}

} // namespace

namespace os {

FileTrouble trouble(ErrorCode code)
{
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return FileTrouble::NoRoom;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileTrouble::NotWritable;
    default: return FileTrouble::Other;
    }
}

std::string reason(ErrorCode code)
{
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "Spazio su disco esaurito";
    case ERROR_FILE_TOO_LARGE: return "Il file ha raggiunto la dimensione massima consentita";
    case ERROR_ACCESS_DENIED: return "Permesso negato";
    case ERROR_WRITE_PROTECT: return "Il disco è protetto dalla scrittura";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "Il file o la cartella non esiste";
    case ERROR_DIRECTORY: return "Una parte del percorso non è una cartella";
    case kIsFolder: return "Il percorso è una cartella, non un file";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "Il file è in uso da un altro programma";
    case ERROR_INVALID_NAME: return "Il nome del file non è valido";
    case ERROR_FILENAME_EXCED_RANGE: return "Il nome del file è troppo lungo";
    case ERROR_NOT_READY: return "Il disco non è pronto";
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return "Errore di lettura o scrittura sul disco";
    case ERROR_TOO_MANY_OPEN_FILES: return "Troppi file aperti";
    case ERROR_CANNOT_MAKE: return "Impossibile creare il file o la cartella";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_DEV_NOT_EXIST: return "Il dispositivo non è disponibile";
    case ERROR_FILE_EXISTS:
    case kNameTaken: return "Il file esiste già";
    case kIsPipe: return "Non è un file ma una pipe, che il programma non legge per non restare in attesa";
    case kIsDevice: return "Non è un file ma un dispositivo, che il programma non legge";
    case kIsSocket: return "Non è un file ma un socket, che il programma non legge";
    default: return "Errore di sistema " + std::to_string(code);
    }
}

ErrorCode makeFolder(const std::filesystem::path &folder)
{
    if (::CreateDirectoryW(folder.c_str(), nullptr))
        return 0;
    const ErrorCode error = lastError();
    if (error != ERROR_ALREADY_EXISTS)
        return error;
    // The name may belong to a file: only an existing folder counts as success.
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_DIRECTORY;
}

ErrorCode syncFolder(const std::filesystem::path &)
{
    // NTFS and its kin record new names in their own journal.
    return 0;
}

ErrorCode readFile(const std::filesystem::path &path, std::uintmax_t maxBytes, std::string &text,
                   bool &tooLarge)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    ErrorCode error = openToRead(path, file);
    if (file == INVALID_HANDLE_VALUE)
        return error;
    LARGE_INTEGER size{};
    if (error == 0 && !::GetFileSizeEx(file, &size))
        error = lastError();
    tooLarge = error == 0 && static_cast<std::uintmax_t>(size.QuadPart) > maxBytes;
    if (error == 0 && !tooLarge) {
        text.resize(static_cast<std::size_t>(size.QuadPart) + 1);
        std::size_t done = 0;
        for (;;) {
            if (done == text.size())
                text.resize(
                    static_cast<std::size_t>(std::min<std::uintmax_t>(2 * text.size(), maxBytes + 1)));
            DWORD n = 0;
            if (!::ReadFile(file, text.data() + done, chunkOf(text.size() - done), &n, nullptr)) {
                error = lastError();
                break;
            }
            done += n;
            if (n == 0 || done > maxBytes)
                break;
        }
        text.resize(done);
        tooLarge = done > maxBytes;
    }
    ::CloseHandle(file);
    return error;
}

ErrorCode lockedForWriting(const std::filesystem::path &path, bool &locked)
{
    locked = false;
    HANDLE file = INVALID_HANDLE_VALUE;
    ErrorCode error = openToRead(path, file);
    if (file == INVALID_HANDLE_VALUE)
        return error;
    if (error == 0) {
        OVERLAPPED place = lockPlace();
        if (::LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) {
            place = lockPlace();
            ::UnlockFileEx(file, 0, 1, 0, &place);
        } else if (::GetLastError() == ERROR_LOCK_VIOLATION || ::GetLastError() == ERROR_IO_PENDING) {
            locked = true;
        } else {
            error = lastError();
        }
    }
    ::CloseHandle(file);
    return error;
}

ErrorCode lockFolder(const std::filesystem::path &folder, std::intptr_t &native)
{
    native = -1;
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return ERROR_DIRECTORY;
    // A folder takes no byte-range lock: a mutex of the session, named
    // after the folder's full path (a hash of it, in lowercase as Windows
    // compares names), is held instead, and goes with the process.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : std::filesystem::absolute(folder).lexically_normal().wstring()) {
        hash ^= static_cast<std::uint64_t>(::towlower(c));
        hash *= 1099511628211ull;
    }
    std::wstring name = L"Local\\tombola-cartella-";
    for (int shift = 60; shift >= 0; shift -= 4)
        name += L"0123456789abcdef"[(hash >> shift) & 0xFu];
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return lastError();
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return 0;
    }
    native = reinterpret_cast<std::intptr_t>(mutex);
    return 0;
}

void unlockFolder(std::intptr_t native)
{
    const HANDLE mutex = reinterpret_cast<HANDLE>(native);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}

} // namespace os

os::ErrorCode AppendFile::Handle::open(const std::filesystem::path &path, bool onlyNew,
                                       std::unique_ptr<Handle> &handle, bool &created)
{
    // Readers may open it meanwhile; no one else may write.
    const HANDLE file
        = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, onlyNew ? CREATE_NEW : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const os::ErrorCode error = lastError();
        if (error == ERROR_FILE_EXISTS || (onlyNew && error == ERROR_ALREADY_EXISTS))
            return os::kNameTaken;
        return isFolder(path) ? kIsFolder : error;
    }
    created = onlyNew || ::GetLastError() != ERROR_ALREADY_EXISTS;
    // A device stays allowed for writing, as on other systems.
    if (const os::ErrorCode error = kindOf(file, true)) {
        ::CloseHandle(file);
        return error;
    }
    handle.reset(new Handle(reinterpret_cast<std::intptr_t>(file)));
    return 0;
}

AppendFile::Handle::~Handle()
{
    ::CloseHandle(handleOf(m_native));
}

os::ErrorCode AppendFile::Handle::size(std::uint64_t &size)
{
    // Anything but a disk file reports 0, so cutUnfinishedLine finds nothing to cut.
    size = 0;
    if (::GetFileType(handleOf(m_native)) != FILE_TYPE_DISK)
        return 0;
    LARGE_INTEGER value{};
    if (!::GetFileSizeEx(handleOf(m_native), &value))
        return lastError();
    size = static_cast<std::uint64_t>(value.QuadPart);
    return 0;
}

// Moves the handle's one file position, which append and truncate therefore set again for
// themselves. Stopping at the end of the file is no error: done then falls short of length, and
// cutUnfinishedLine takes that as a sign that the file changed.
os::ErrorCode AppendFile::Handle::readAt(std::uint64_t offset, char *data, std::size_t length,
                                         std::size_t &done)
{
    done = 0;
    if (const os::ErrorCode error = moveTo(handleOf(m_native), offset, FILE_BEGIN))
        return error;
    while (done < length) {
        DWORD n = 0;
        if (!::ReadFile(handleOf(m_native), data + done, chunkOf(length - done), &n, nullptr))
            return lastError();
        if (n == 0)
            break;
        done += n;
    }
    return 0;
}

os::ErrorCode AppendFile::Handle::append(std::string_view text)
{
    // The only writer of the file: moving to its end once is enough.
    if (const os::ErrorCode error = moveTo(handleOf(m_native), 0, FILE_END))
        return error;
    while (!text.empty()) {
        DWORD n = 0;
        if (!::WriteFile(handleOf(m_native), text.data(), chunkOf(text.size()), &n, nullptr))
            return lastError();
        // A write that takes nothing and reports no error would loop for ever.
        if (n == 0)
            return ERROR_DISK_FULL;
        // WriteFile may take less than asked, so only the bytes it counted are dropped. If a later
        // round fails, the earlier ones are already in the file, and AppendFile::append goes back
        // to the size it noted beforehand.
        text.remove_prefix(n);
    }
    return 0;
}

os::ErrorCode AppendFile::Handle::truncate(std::uint64_t size)
{
    if (const os::ErrorCode error = moveTo(handleOf(m_native), size, FILE_BEGIN))
        return error;
    // SetEndOfFile cuts at the current position, hence the move first. With the position elsewhere
    // the file would be cut or lengthened to the wrong size.
    return ::SetEndOfFile(handleOf(m_native)) ? 0 : lastError();
}

os::ErrorCode AppendFile::Handle::sync()
{
    // Needs the write access that open asked for.
    return ::FlushFileBuffers(handleOf(m_native)) ? 0 : lastError();
}

os::ErrorCode AppendFile::Handle::lock(bool &taken)
{
    OVERLAPPED place = lockPlace();
    taken = ::LockFileEx(handleOf(m_native), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &place);
    if (taken)
        return 0;
    const os::ErrorCode error = lastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? 0 : error;
}

} // namespace tombola::game
