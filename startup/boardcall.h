// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace tombola {

// The open board of a data folder answers the calls of a board started
// after it over the same folder: the second start calls the first to the
// front and ends. Where the system or the build has no local sockets
// (Qt Network), nothing listens and no call gets through: the second start
// then only says that the board is open.
class BoardCalls : public QObject
{
    Q_OBJECT
public:
    // Listens for the calls to the board of this data folder. Its holder
    // has the folder's lock, so a listener left behind by a crash is
    // taken over.
    explicit BoardCalls(const QString &dataFolder, QObject *parent = nullptr);
    ~BoardCalls() override;
    BoardCalls(const BoardCalls &) = delete;
    BoardCalls &operator=(const BoardCalls &) = delete;

    bool listening() const;

signals:
    void called();

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};

// The name the board of this data folder listens on: the same for every
// spelling of the folder, of the user's own.
QString boardCallName(const QString &dataFolder);

// Calls the open board of the data folder to the front; false when none
// answered within about a second.
bool callOpenBoard(const QString &dataFolder);

// Brings a window to the front: shown again if minimized, raised and made
// active where the desktop allows.
void bringToFront(QWidget &window);

} // namespace tombola
