#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace tombola {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading, without waiting on whatever is there: only a
// regular file (or a link to one) is opened, a pipe, a device or a socket
// gives null at once, as does a file that cannot be opened.
FileHandle openRegularFile(const std::filesystem::path &file);

} // namespace tombola
