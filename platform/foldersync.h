#pragma once

#include <QString>

namespace tombola {

// Makes a folder's list of names durable, where the system asks for it: a
// file moved into place there survives a power cut under its new name.
// False, with the system's reason, when that failed.
bool syncFolder(const QString &folder, QString &reason);

} // namespace tombola
