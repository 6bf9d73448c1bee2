#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tombola::game {

// A file that only grows, for registers and journals: what append() returns
// from has reached the operating system, so it survives the program being
// killed; what sync() returns from has reached the disk, so it survives a
// power cut. Every failure, a full disk included, throws FileError with an
// Italian message for the user.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Thrown when a new file was asked for and the name is taken: nothing was
// opened and the file of that name is left as it is.
class NameTaken : public FileError
{
public:
    using FileError::FileError;
};

// A file of lines, each ending in '\n'.
class AppendFile
{
public:
    enum class Opening : std::uint8_t {
        OpenOrCreate, // go on with the file, or make it
        CreateNew, // make it, or throw NameTaken: never write into a file there before
    };

    // Opens (creating it, and its folder, when missing) for appending. A
    // last line left without its end by a crash is cut off, so that the
    // next append starts a line of its own. A pipe, a socket or a folder of
    // that name is refused at once.
    explicit AppendFile(const std::filesystem::path &path, Opening opening = Opening::OpenOrCreate);
    ~AppendFile();
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    // Writes all of text at the end of the file, or throws; a failed append
    // leaves nothing of its text behind.
    void append(std::string_view text);
    // Makes everything appended so far durable.
    void sync();
    // append() then sync().
    void appendDurably(std::string_view text);

    const std::filesystem::path &path() const;

    // Takes the writer's lock on the file, which others can see through
    // beingWritten() until this AppendFile closes (or its process ends, a
    // crash included). False when another holds it even after a short
    // while; the file is written all the same.
    bool lockForWriting();

private:
    void cutUnfinishedLine();

    class Handle; // the operating system's own, in a file per system
    std::unique_ptr<Handle> m_handle;
    std::filesystem::path m_path;
    // Folders whose list of names changed when the file or they were made.
    std::vector<std::filesystem::path> m_unsyncedFolders;
};

// The whole of a file, at most maxBytes; throws FileError when it cannot be
// read or is larger. Only a regular file is read: a pipe, a device or a
// socket is refused at once, never waited on.
std::string readWholeFile(const std::filesystem::path &path, std::uintmax_t maxBytes);

// Whether a writer holds its lock on the file now (a register whose print
// run is still going), asked without waiting. Throws FileError when the
// file cannot be opened or is no regular file.
bool beingWritten(const std::filesystem::path &path);

// A folder held by one process at a time, asked without waiting: the
// board's data folder, so that two boards never write one journal. It
// needs no writing, so it holds on a read-only folder too, and it ends with
// the process that held it, a crash included.
class FolderLock
{
public:
    // Tries to take the folder; throws FileError when the folder cannot be
    // opened at all.
    explicit FolderLock(const std::filesystem::path &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Whether this process holds it now; false when another did.
    bool held() const { return m_native != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t m_native = kNone; // a file descriptor or a HANDLE
};

} // namespace tombola::game
