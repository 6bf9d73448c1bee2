// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "remote/phonenetwork.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;
class QWebSocket;

namespace tombola::remote {

// The phones' server of the phones' library (phonenetwork.h), on Qt
// HttpServer and Qt WebSockets.
class QtPhoneServer : public QObject, public PhoneServer
{
public:
    explicit QtPhoneServer(ServerLimits limits = {});
    ~QtPhoneServer() override;

    bool start(const QString &address, quint16 port, const QString &secret, QString *problem) override;
    void stop() override;
    bool listening() const override;
    quint16 port() const override { return m_port; }
    QString address() const override { return m_address.toString(); }
    QString pageUrl() const override;

    void broadcast(const QByteArray &message) override;
    void send(quint64 client, const QByteArray &message) override;
    void closeClient(quint64 client) override;
    int socketCount() const override { return int(m_clients.size()); }
    int connectionCount() override;

private:
    class Listener;
    class PageServer;
    struct Connection
    {
        // Null once the socket is gone: the HTTP server lets go of every
        // signal of a socket it hands on, so its end may go unheard.
        QPointer<QTcpSocket> socket;
        qint64 received = 0;
        qint64 openedMs = 0;
        qint64 heardMs = 0;
        bool upgraded = false; // became a WebSocket
    };
    struct Client
    {
        std::unique_ptr<QWebSocket> socket;
        QPointer<QTcpSocket> tcp;
        qint64 windowStartMs = 0;
        int messagesInWindow = 0;
    };

    // A new connection, counted; false when there are too many (it is
    // then closed).
    bool admit(QTcpSocket *socket);
    void watch(QTcpSocket *socket);
    // Forgets the connections whose socket is gone.
    void prune();
    void received(QTcpSocket *socket);
    void acceptSocket();
    void sweep();
    void sendTo(Client &client, const QString &text);
    qint64 nowMs() const;

    ServerLimits m_limits;
    std::unique_ptr<PageServer> m_http;
    QHostAddress m_address;
    quint16 m_port = 0;
    QString m_secret;
    QByteArray m_state;
    std::unordered_map<QTcpSocket *, Connection> m_connections;
    std::unordered_map<quint64, Client> m_clients;
    quint64 m_nextClient = 1;
    QTimer m_sweep;
    qint64 m_lastPingMs = 0;
};

} // namespace tombola::remote
