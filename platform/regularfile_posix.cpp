// Opened with O_NONBLOCK, so that a pipe with no writer does not hold the
// open, then looked at with fstat: what is looked at is what was opened.
#include "platform/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tombola {

FileHandle openRegularFile(const std::filesystem::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info
    {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    FileHandle handle(::fdopen(fd, "rb"));
    if (!handle)
        ::close(fd);
    return handle;
}

} // namespace tombola
