// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// How much any one phone, and all of them, may take of the board.
struct ServerLimits
{
    int connections = 400; // open at once, pages and sockets together
    qint64 bytesPerConnection = 1024 * 1024; // received over a connection's life
    qint64 backlogBytes = 256 * 1024; // waiting to be sent to one socket
    int messagesPerWindow = 40; // from one socket in each window
    int windowMs = 10000;
    int pageConnectionMs = 30000; // a connection that never becomes a socket
    int silenceMs = 70000; // a socket that answers no ping
    int pingMs = 20000;
};

// The players' phones' server: the page (HTML, CSS, JavaScript and font
// compiled in) and a WebSocket for the game, on one address and port.
// Every path begins with the game's secret; a request without it is
// refused, and so is every request but GET. What a socket sends comes out
// as messageReceived; what the board sends never waits for a phone: a
// socket whose backlog passes the limit (a phone that does not read) is
// closed, as is one that sends too much, too often, or goes silent.
class PhoneServer : public QObject
{
    Q_OBJECT
public:
    explicit PhoneServer(ServerLimits limits = {}, QObject *parent = nullptr);
    ~PhoneServer() override;

    // Listens on the address and port (0: any free port) with the secret
    // (32 hex digits); false, with the reason in Italian, when it cannot.
    bool start(const QHostAddress &address, quint16 port, const QString &secret, QString *problem);
    void stop();
    bool listening() const;
    quint16 port() const { return m_port; }
    QHostAddress address() const { return m_address; }
    // The page's address, secret included.
    QString pageUrl() const;

    // The game's state: sent to every socket now and to each new one as it
    // connects.
    void broadcast(const QByteArray &message);
    // One socket's answer; nothing when it has gone.
    void send(quint64 client, const QByteArray &message);
    void closeClient(quint64 client);
    int socketCount() const { return int(m_clients.size()); }
    int connectionCount();

signals:
    void messageReceived(quint64 client, const QString &message);
    void clientJoined(quint64 client);
    void clientLeft(quint64 client);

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
