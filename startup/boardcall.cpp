// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/boardcall.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace tombola {

// Derives a board's listening name from its data folder, hashing the canonical path so that links
// and relative spellings agree, or the cleaned absolute path when the folder does not exist, and
// brings windows forward.
QString boardCallName(const QString &dataFolder)
{
    const QFileInfo folder(dataFolder);
    const QString canonical = folder.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("tombola-tabellone-") + QString::fromLatin1(hash.left(24));
}

void bringToFront(QWidget &window)
{
    // Clearing only the minimized bit keeps a maximized window maximized.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace tombola
