// SPDX-License-Identifier: GPL-3.0-or-later
// Through Qt's loader, from the program's own folder, where its libraries
// are installed beside it; a program of the build tree, whose libraries are
// elsewhere, finds them through the system's search path.
#include "platform/programlibrary.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QLibrary>

namespace tombola {

void *programLibraryEntry(const std::string &library, const char *entry)
{
    const QString name = QString::fromStdString(library);
    QLibrary handle(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
    if (!handle.load()) {
        handle.setFileName(name);
        if (!handle.load())
            throw PlatformFailure("la libreria " + library
                                  + " del programma non si carica: " + handle.errorString().toStdString());
    }
    // Never unloaded: what it made is used to the end.
    void *found = reinterpret_cast<void *>(handle.resolve(entry));
    if (!found)
        throw PlatformFailure("la libreria " + library + " del programma non è di questa versione");
    return found;
}

} // namespace tombola
