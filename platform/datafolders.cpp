/*
 * Builds both storage paths on one root, so a change in dataFolder() moves the two together.
 */
#include "platform/datafolders.h"

#include <QStandardPaths>

namespace tombola {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString registersFolder()
{
    return dataFolder() + QStringLiteral("/registri");
}

QString journalsFolder()
{
    return dataFolder() + QStringLiteral("/partite");
}

} // namespace tombola
