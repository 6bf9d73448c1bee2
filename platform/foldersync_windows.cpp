// NTFS and its kin record a file moved into place in their own journal:
// there is nothing to sync for a folder.
#include "platform/foldersync.h"

namespace tombola {

bool syncFolder(const QString &, QString &)
{
    return true;
}

} // namespace tombola
