/*
 * Builds both paths by appending a fixed subfolder to Qt's writable application data location,
 * asked for on each call.
 */
#include "platform/datafolders.h"

#include <QStandardPaths>

namespace tombola {

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

QString registersFolder()
{
    return dataFolder() + QStringLiteral("/registri");
}

QString journalsFolder()
{
    return dataFolder() + QStringLiteral("/partite");
}

} // namespace tombola
