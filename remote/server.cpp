// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/server.h"

#include "remote/protocol.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>

#include <array>

namespace tombola::remote {

namespace {

// The only files served: a request names one of these, and nothing it
// sends becomes a path.
struct PageFile
{
    const char *name;
    const char *resource;
    const char *type;
};
constexpr std::array kPageFiles{
    PageFile{"", ":/remote/web/index.html", "text/html; charset=utf-8"},
    PageFile{"app.js", ":/remote/web/app.js", "text/javascript; charset=utf-8"},
    PageFile{"style.css", ":/remote/web/style.css", "text/css; charset=utf-8"},
    PageFile{"numeri.ttf", ":/remote/web/fonts/LiberationSans-Bold.ttf", "font/ttf"},
};

QHttpServerResponse refused()
{
    QHttpServerResponse response("text/plain; charset=utf-8",
                                 QByteArrayLiteral("Accesso negato: apri l'indirizzo che mostra il tabellone.\n"),
                                 QHttpServerResponse::StatusCode::Forbidden);
    response.setHeader("Cache-Control", "no-store");
    return response;
}

QHttpServerResponse pageFile(const QString &name)
{
    for (const PageFile &file : kPageFiles) {
        if (name != QLatin1String(file.name))
            continue;
        QFile resource(QLatin1String(file.resource));
        if (!resource.open(QIODevice::ReadOnly))
            break;
        QHttpServerResponse response(QByteArray(file.type), resource.readAll());
        response.setHeader("Cache-Control", "no-store");
        response.setHeader("X-Content-Type-Options", "nosniff");
        response.setHeader("Referrer-Policy", "no-referrer");
        response.setHeader("X-Frame-Options", "DENY");
        response.setHeader("Content-Security-Policy",
                           "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; "
                           "connect-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
                           "frame-ancestors 'none'");
        return response;
    }
    return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
}

} // namespace

// The listening socket, which counts the connections before the HTTP
// server sees them and turns away those past the limit.
class PhoneServer::Listener : public QTcpServer
{
public:
    Listener(PhoneServer &owner, QObject *parent)
        : QTcpServer(parent)
        , m_owner(owner)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (m_owner.admit(socket))
            addPendingConnection(socket);
    }

private:
    PhoneServer &m_owner;
};

PhoneServer::PhoneServer(ServerLimits limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
{
    m_sweep.setInterval(std::min(1000, m_limits.pageConnectionMs / 2 + 1));
    connect(&m_sweep, &QTimer::timeout, this, &PhoneServer::sweep);
}

PhoneServer::~PhoneServer() { stop(); }

qint64 PhoneServer::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

bool PhoneServer::listening() const { return m_http != nullptr; }

QString PhoneServer::pageUrl() const
{
    if (!m_http)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_address.toString());
    url.setPort(m_port);
    url.setPath(QLatin1Char('/') + m_secret + QLatin1Char('/'));
    return url.toString();
}

bool PhoneServer::start(const QHostAddress &address, quint16 port, const QString &secret, QString *problem)
{
    stop();
    if (!isSecretText(secret.toStdString())) {
        *problem = QStringLiteral("Il segreto della partita non è valido.");
        return false;
    }
    auto http = std::make_unique<QHttpServer>();
    auto *listener = new Listener(*this, http.get());
    listener->setMaxPendingConnections(64);
    if (!listener->listen(address, port)) {
        *problem = QStringLiteral("Non riesco ad aprire la porta %1 su %2: %3")
                       .arg(port)
                       .arg(address.toString(), listener->errorString());
        return false;
    }
    const QString expected = secret;
    const auto allowed = [expected](const QString &given) {
        return sameSecret(expected.toStdString(), given.toStdString());
    };
    http->route(QStringLiteral("/"), QHttpServerRequest::Method::Get, [] { return refused(); });
    http->route(QStringLiteral("/<arg>/"), QHttpServerRequest::Method::Get, [allowed](const QString &given) {
        return allowed(given) ? pageFile(QString()) : refused();
    });
    http->route(QStringLiteral("/<arg>/<arg>"), QHttpServerRequest::Method::Get,
                [allowed](const QString &given, const QString &name) {
                    return allowed(given) ? pageFile(name) : refused();
                });
    connect(http.get(), &QHttpServer::newWebSocketConnection, this, &PhoneServer::acceptSocket);
    http->bind(listener);
    m_http = std::move(http);
    m_address = address;
    m_port = listener->serverPort();
    m_secret = secret;
    m_sweep.start();
    return true;
}

void PhoneServer::stop()
{
    m_sweep.stop();
    // The sockets first, then the server that made their connections.
    std::unordered_map<quint64, Client> clients;
    clients.swap(m_clients);
    for (auto &[id, client] : clients) {
        client.socket->disconnect(this);
        client.socket->abort();
    }
    clients.clear();
    for (auto &[socket, connection] : m_connections)
        socket->disconnect(this);
    m_connections.clear();
    m_http.reset();
    m_port = 0;
    m_secret.clear();
}

bool PhoneServer::admit(QTcpSocket *socket)
{
    if (int(m_connections.size()) >= m_limits.connections) {
        socket->abort();
        socket->deleteLater();
        return false;
    }
    const qint64 now = nowMs();
    m_connections[socket] = Connection{0, now, now, false};
    // Heard before the HTTP server reads, so that its reading is bounded.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.erase(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    return true;
}

void PhoneServer::received(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    found->second.received += socket->bytesAvailable();
    found->second.heardMs = nowMs();
    if (found->second.received > m_limits.bytesPerConnection) {
        socket->disconnect(this);
        m_connections.erase(found);
        socket->abort();
    }
}

void PhoneServer::acceptSocket()
{
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_http->nextPendingWebSocketConnection();
        if (!socket)
            continue;
        socket->setMaxAllowedIncomingMessageSize(kMaxRequestBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxRequestBytes);
        const QString path = socket->requestUrl().path();
        const QString prefix = QStringLiteral("/");
        const QString suffix = QStringLiteral("/ws");
        const bool allowed = path.startsWith(prefix) && path.endsWith(suffix)
            && sameSecret(m_secret.toStdString(),
                          path.mid(1, path.size() - 1 - suffix.size()).toStdString());
        // The connection under the socket, found by the phone's port.
        QTcpSocket *tcp = nullptr;
        for (auto &[candidate, connection] : m_connections)
            if (candidate->peerPort() == socket->peerPort() && candidate->peerAddress() == socket->peerAddress()) {
                tcp = candidate;
                connection.socket = true;
            }
        if (!allowed || !tcp) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Accesso negato"));
            socket->abort();
            continue;
        }
        const quint64 id = m_nextClient++;
        QWebSocket *raw = socket.get();
        connect(raw, &QWebSocket::textMessageReceived, this, [this, id](const QString &message) {
            const auto client = m_clients.find(id);
            if (client == m_clients.end())
                return;
            const qint64 now = nowMs();
            if (now - client->second.windowStartMs > m_limits.windowMs) {
                client->second.windowStartMs = now;
                client->second.messagesInWindow = 0;
            }
            if (++client->second.messagesInWindow > m_limits.messagesPerWindow)
                return closeClient(id);
            emit messageReceived(id, message);
        });
        connect(raw, &QWebSocket::binaryMessageReceived, this, [this, id] { closeClient(id); });
        connect(raw, &QWebSocket::disconnected, this, [this, id] {
            const auto client = m_clients.find(id);
            if (client == m_clients.end())
                return;
            // Not deleted inside its own signal.
            client->second.socket.release()->deleteLater();
            m_clients.erase(client);
            emit clientLeft(id);
        });
        m_clients[id] = Client{std::move(socket), tcp, nowMs(), 0};
        if (!m_state.isEmpty())
            sendTo(m_clients[id], QString::fromUtf8(m_state));
        emit clientJoined(id);
    }
}

void PhoneServer::sendTo(Client &client, const QString &text)
{
    if (client.tcp && client.tcp->bytesToWrite() > m_limits.backlogBytes) {
        // A phone that does not read is let go; it catches up when it
        // connects again.
        client.socket->abort();
        return;
    }
    client.socket->sendTextMessage(text);
}

void PhoneServer::broadcast(const QByteArray &message)
{
    m_state = message;
    const QString text = QString::fromUtf8(message);
    std::vector<quint64> ids;
    ids.reserve(m_clients.size());
    for (const auto &[id, client] : m_clients)
        ids.push_back(id);
    for (const quint64 id : ids) {
        const auto client = m_clients.find(id);
        if (client != m_clients.end())
            sendTo(client->second, text);
    }
}

void PhoneServer::send(quint64 id, const QByteArray &message)
{
    const auto client = m_clients.find(id);
    if (client != m_clients.end())
        sendTo(client->second, QString::fromUtf8(message));
}

void PhoneServer::closeClient(quint64 id)
{
    const auto client = m_clients.find(id);
    if (client != m_clients.end())
        client->second.socket->abort();
}

void PhoneServer::sweep()
{
    const qint64 now = nowMs();
    std::vector<QTcpSocket *> expired;
    for (const auto &[socket, connection] : m_connections) {
        const bool stale = connection.socket ? now - connection.heardMs > m_limits.silenceMs
                                             : now - connection.openedMs > m_limits.pageConnectionMs;
        if (stale)
            expired.push_back(socket);
    }
    for (QTcpSocket *socket : expired)
        if (m_connections.count(socket))
            socket->abort();
    if (now - m_lastPingMs >= m_limits.pingMs) {
        m_lastPingMs = now;
        for (auto &[id, client] : m_clients)
            client.socket->ping();
    }
}

} // namespace tombola::remote
