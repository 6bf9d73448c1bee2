// The folder's entry is made durable by fsync on the folder itself.
#include "platform/foldersync.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tombola {

bool syncFolder(const QString &folder, QString &reason)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        while (::fsync(fd) != 0) {
            // EINVAL: a file system that keeps nothing to sync for a folder.
            if (errno != EINTR) {
                error = errno == EINVAL ? 0 : errno;
                break;
            }
        }
        ::close(fd);
    }
    if (error != 0)
        reason = qt_error_string(error);
    return error == 0;
}

} // namespace tombola
