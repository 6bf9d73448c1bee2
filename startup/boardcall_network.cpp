// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/boardcall.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace tombola {

namespace {

constexpr int kWaitMs = 1000;
const QByteArray kCall = QByteArrayLiteral("avanti\n");

} // namespace

class BoardCalls::Listener
{
public:
    QLocalServer server;
};

BoardCalls::BoardCalls(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<Listener>())
{
    QLocalServer &server = m_listener->server;
    // Only the user's own programs may call.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = boardCallName(dataFolder);
    if (!server.listen(name)) {
        // The folder's lock is ours: a name still taken was left by a
        // board that ended without closing it.
        QLocalServer::removeServer(name);
        server.listen(name);
    }
    connect(&server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_listener->server.nextPendingConnection()) {
            // The call is its connection; what it writes is not waited for.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit called();
        }
    });
}

BoardCalls::~BoardCalls() = default;

bool BoardCalls::listening() const
{
    return m_listener->server.isListening();
}

bool callOpenBoard(const QString &dataFolder)
{
    QLocalSocket socket;
    socket.connectToServer(boardCallName(dataFolder));
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kCall);
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

} // namespace tombola
