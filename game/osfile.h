#pragma once

#include "game/appendfile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// What AppendFile and readWholeFile need of the operating system, with one
// source file per system. Every call returns 0 or the system's own error
// code (errno, GetLastError()); reason() turns a code into Italian.
namespace tombola::game::os {

using ErrorCode = unsigned long;

// Codes of our own, beside the system's, for what is there but is no file:
// such a thing is never read, since reading a pipe or a device can wait for
// ever. Far above any errno and any GetLastError() value.
inline constexpr ErrorCode kIsPipe = 0x20000001;
inline constexpr ErrorCode kIsDevice = 0x20000002;
inline constexpr ErrorCode kIsSocket = 0x20000003;
// A file of that name exists already (EEXIST, ERROR_FILE_EXISTS).
inline constexpr ErrorCode kNameTaken = 0x20000004;

// "Spazio su disco esaurito", "Permesso negato", ...
std::string reason(ErrorCode code);

// Creates one folder; succeeds when it is there already.
ErrorCode makeFolder(const std::filesystem::path &folder);
// Makes a folder's list of names durable, where the system asks for it.
ErrorCode syncFolder(const std::filesystem::path &folder);

// Reads a whole file, at most maxBytes; tooLarge is set instead when there
// is more. Opened without waiting: only a regular file is read.
ErrorCode readFile(const std::filesystem::path &path, std::uintmax_t maxBytes, std::string &text,
                   bool &tooLarge);

// Whether a writer holds its lock on the file (AppendFile::lockForWriting),
// asked without waiting for it.
ErrorCode lockedForWriting(const std::filesystem::path &path, bool &locked);

// Takes a folder for this process without waiting (FolderLock): native is
// what holds it, or -1 when another process does.
ErrorCode lockFolder(const std::filesystem::path &folder, std::intptr_t &native);
void unlockFolder(std::intptr_t native);

} // namespace tombola::game::os

namespace tombola::game {

// An open file of the system's, for reading and appending.
class AppendFile::Handle
{
public:
    // Opens, creating the file when missing (created then says so); with
    // onlyNew, only creates it, and a name taken gives kNameTaken. A pipe,
    // a socket or a folder is refused without waiting.
    static os::ErrorCode open(const std::filesystem::path &path, bool onlyNew,
                              std::unique_ptr<Handle> &handle, bool &created);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    // The size of a regular file; 0 for a device.
    os::ErrorCode size(std::uint64_t &size);
    // Reads up to length bytes at offset; done is how many came.
    os::ErrorCode readAt(std::uint64_t offset, char *data, std::size_t length, std::size_t &done);
    // Writes all of text at the end, however many calls the system needs.
    os::ErrorCode append(std::string_view text);
    os::ErrorCode truncate(std::uint64_t size);
    // Makes the file's data durable, its size included.
    os::ErrorCode sync();
    // Takes the writer's lock without waiting; taken says whether it was.
    // It lasts as long as the handle.
    os::ErrorCode lock(bool &taken);

private:
    explicit Handle(std::intptr_t native) : m_native(native) {}

    // A file descriptor or a HANDLE.
    std::intptr_t m_native;
};

} // namespace tombola::game
