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

// A file of lines, each ending in '\n'.
class AppendFile
{
public:
    // Opens (creating it, and its folder, when missing) for appending. A
    // last line left without its end by a crash is cut off, so that the
    // next append starts a line of its own.
    explicit AppendFile(const std::filesystem::path &path);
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

private:
    void cutUnfinishedLine();

    class Handle; // the operating system's own, in a file per system
    std::unique_ptr<Handle> m_handle;
    std::filesystem::path m_path;
    // Folders whose list of names changed when the file or they were made.
    std::vector<std::filesystem::path> m_unsyncedFolders;
};

// The whole of a file, at most maxBytes; throws FileError when it cannot be
// read or is larger.
std::string readWholeFile(const std::filesystem::path &path, std::uintmax_t maxBytes);

} // namespace tombola::game
