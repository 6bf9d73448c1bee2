// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/server.h"

#include "remote/secret.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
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
    // What follows "/<secret>/" in the request's path; the empty name is the page itself.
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

// The socket's path after the secret.
constexpr const char *kSocketPath = "/ws/";

// An answer, with the headers that keep the page to itself: nothing
// fetched from elsewhere, no address passed on, no framing by another page.
void respond(QHttpServerResponder &responder, QHttpServerResponder::StatusCode status, const char *type,
             const QByteArray &body)
{
    // Each call writes straight to the connection, so the order is HTTP's own: status line,
    // headers, then body.
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", type);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("X-Frame-Options", "DENY");
    responder.writeHeader("Content-Security-Policy",
                          "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; "
                          "connect-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
                          "frame-ancestors 'none'");
    responder.writeBody(body);
}

} // namespace

// The page's HTTP server: one path for each file, under the secret; every
// other request is refused. Requests to upgrade to a WebSocket go on to the
// socket, whose path QtPhoneServer checks.
class QtPhoneServer::PageServer : public QAbstractHttpServer
{
public:
    explicit PageServer(QString secret) : m_secret(std::move(secret)) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        const QString path = request.url().path();
        // Taken (true, with no answer written): the HTTP server then hands
        // an upgrade on to the WebSocket server, and acceptSocket checks it.
        // A plain request for the socket's path has no answer.
        if (path.endsWith(QLatin1String(kSocketPath)))
            return !request.value(QByteArrayLiteral("upgrade")).isEmpty();
        QHttpServerResponder responder = makeResponder(request, socket);
        // The search starts at 1 to skip the leading slash. In "/<secret>/app.js", with a secret
        // of 32 digits, it finds 33, and mid(1, 32) is the secret. With no second slash it gives
        // -1, which is refused before mid() is reached.
        const qsizetype slash = path.indexOf(QLatin1Char('/'), 1);
        const bool allowed = request.method() == QHttpServerRequest::Method::Get
            && path.startsWith(QLatin1Char('/')) && slash > 0
            && sameSecret(m_secret.toStdString(), path.mid(1, slash - 1).toStdString());
        // A wrong method, a path without a second slash and a wrong secret all get the same
        // answer, so the reply does not tell them apart.
        if (!allowed) {
            respond(responder, QHttpServerResponder::StatusCode::Forbidden, "text/plain; charset=utf-8",
                    QByteArrayLiteral("Accesso negato: apri l'indirizzo che mostra il tabellone.\n"));
            return true;
        }
        // The whole rest of the path must equal a name in the table: "app.js" matches, while
        // "x/app.js" falls through to the 404.
        const QString name = path.mid(slash + 1);
        for (const PageFile &file : kPageFiles) {
            if (name != QLatin1String(file.name))
                continue;
            QFile resource(QLatin1String(file.resource));
            // A resource that does not open ends the search and is answered with the same 404 as
            // an unknown name.
            if (!resource.open(QIODevice::ReadOnly))
                break;
            respond(responder, QHttpServerResponder::StatusCode::Ok, file.type, resource.readAll());
            return true;
        }
        respond(responder, QHttpServerResponder::StatusCode::NotFound, "text/plain; charset=utf-8", {});
        return true;
    }

    // Reached when handleRequest() returns false, as it does for a request to the socket's path
    // without an upgrade header.
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    QString m_secret;
};

// The listening socket, which counts the connections before the HTTP
// server sees them and turns away those past the limit.
class QtPhoneServer::Listener : public QTcpServer
{
public:
    Listener(QtPhoneServer &owner, QObject *parent) : QTcpServer(parent), m_owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        // A descriptor that cannot be adopted is dropped before admit(), so it takes no place in
        // the count.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // admit() has already aborted a refused socket and scheduled its deletion, so here it is
        // only kept out of the queue. An admitted one is watched before the HTTP server receives
        // it.
        if (m_owner.admit(socket))
            addPendingConnection(socket);
    }

private:
    QtPhoneServer &m_owner;
};

QtPhoneServer::QtPhoneServer(ServerLimits limits) : m_limits(limits)
{
    // Half the page limit, so that an overdue connection is found soon after, and at most a
    // second: a limit of 500 ms gives 251, one of 10000 gives 1000. The + 1 keeps the interval
    // above zero for very small limits.
    m_sweep.setInterval(std::min(1000, m_limits.pageConnectionMs / 2 + 1));
    connect(&m_sweep, &QTimer::timeout, this, &QtPhoneServer::sweep);
}

QtPhoneServer::~QtPhoneServer()
{
    stop();
}

qint64 QtPhoneServer::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool QtPhoneServer::listening() const
{
    return m_http != nullptr;
}

QString QtPhoneServer::pageUrl() const
{
    if (!m_http)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_address.toString());
    url.setPort(m_port);
    // The closing slash is required: handleRequest() takes the secret from between two slashes.
    url.setPath(QLatin1Char('/') + m_secret + QLatin1Char('/'));
    return url.toString();
}

// Stops whatever was running first, so a failed start leaves the server stopped. `problem` must
// point to a string, and is written only on failure.
bool QtPhoneServer::start(const QString &addressText, quint16 port, const QString &secret, QString *problem)
{
    stop();
    const QHostAddress address(addressText);
    if (address.isNull()) {
        *problem = QStringLiteral("L'indirizzo %1 non è un indirizzo di rete.").arg(addressText);
        return false;
    }
    if (!isSecretText(secret.toStdString())) {
        *problem = QStringLiteral("Il segreto della partita non è valido.");
        return false;
    }
    // Held locally until the port is open: an early return destroys it together with the listener,
    // its child, and m_http stays null, so listening() stays false.
    auto http = std::make_unique<PageServer>(secret);
    auto *listener = new Listener(*this, http.get());
    listener->setMaxPendingConnections(64);
    if (!listener->listen(address, port)) {
        *problem = QStringLiteral("Non riesco ad aprire la porta %1 su %2: %3")
                       .arg(port)
                       .arg(address.toString(), listener->errorString());
        return false;
    }
    // Connected before bind(), so that no upgrade can arrive unheard.
    connect(http.get(), &QAbstractHttpServer::newWebSocketConnection, this, &QtPhoneServer::acceptSocket);
    http->bind(listener);
    m_http = std::move(http);
    m_address = address;
    // Asked of the listener, because a requested port of 0 lets the system choose one.
    m_port = listener->serverPort();
    m_secret = secret;
    m_sweep.start();
    return true;
}

// Can be called when nothing is running, as start() and the destructor do. Clients dropped here
// are not reported through onLeft.
void QtPhoneServer::stop()
{
    m_sweep.stop();
    // The sockets first, then the server that made their connections.
    std::unordered_map<quint64, Client> clients;
    // The map is emptied before any socket is aborted, so a call that comes back in meanwhile
    // finds no client to act on.
    clients.swap(m_clients);
    for (auto &[id, client] : clients) {
        // Unhooked before abort(), which would otherwise run the disconnected handler from
        // acceptSocket().
        client.socket->disconnect(this);
        client.socket->abort();
    }
    clients.clear();
    // Destroying the server deletes the sockets it still owns; unhooked, they no longer call back
    // into m_connections while it is being torn down.
    for (auto &[socket, connection] : m_connections)
        if (connection.socket)
            connection.socket->disconnect(this);
    m_connections.clear();
    m_http.reset();
    m_port = 0;
    m_secret.clear();
}

void QtPhoneServer::prune()
{
    // The key is a bare address and cannot tell whether its socket still lives; the guarded
    // pointer in the entry becomes null when the socket is deleted.
    std::erase_if(m_connections, [](const auto &entry) { return entry.second.socket.isNull(); });
}

int QtPhoneServer::connectionCount()
{
    prune();
    return int(m_connections.size());
}

// Open pages and WebSockets share one limit: with a limit of 50 and 50 entries after pruning, the
// next connection is refused.
bool QtPhoneServer::admit(QTcpSocket *socket)
{
    prune();
    if (int(m_connections.size()) >= m_limits.connections) {
        socket->abort();
        socket->deleteLater();
        return false;
    }
    const qint64 now = nowMs();
    m_connections[socket] = Connection{socket, 0, now, now, false};
    watch(socket);
    // Until it becomes a WebSocket, whose own it then is.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    return true;
}

// Called twice for a phone: by admit() for the new connection, and by acceptSocket() after the
// upgrade. The destroyed handler uses the pointer only as a key, since the socket is already going
// away.
void QtPhoneServer::watch(QTcpSocket *socket)
{
    // Heard before the HTTP server reads, so that its reading is bounded.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.erase(socket); });
}

void QtPhoneServer::received(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end() || !found->second.socket)
        return;
    // Adds what waits unread at each signal. The total is never reset, not even by the upgrade, so
    // the limit covers the connection's whole life.
    found->second.received += socket->bytesAvailable();
    found->second.heardMs = nowMs();
    if (found->second.received > m_limits.bytesPerConnection) {
        // This also cuts the destroyed handler that would have removed the entry, so it is erased
        // by hand on the next line.
        socket->disconnect(this);
        m_connections.erase(found);
        socket->abort();
    }
}

void QtPhoneServer::acceptSocket()
{
    // Takes every upgrade waiting, as one signal may find several. m_http is tested on each round
    // because a callback such as onJoined may have stopped the server.
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_http->nextPendingWebSocketConnection();
        if (!socket)
            continue;
        socket->setMaxAllowedIncomingMessageSize(kMaxRequestBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxRequestBytes);
        const QString path = socket->requestUrl().path();
        const QString prefix = QStringLiteral("/");
        const QString suffix = QLatin1String(kSocketPath);
        // In "/<secret>/ws/" of 37 characters, 37 - 1 - 4 = 32 are taken from position 1. For
        // "/ws/" alone the length is -1, for which mid() returns all the rest, "ws/", and the
        // comparison fails.
        const bool allowed = path.startsWith(prefix) && path.endsWith(suffix)
            && sameSecret(m_secret.toStdString(), path.mid(1, path.size() - 1 - suffix.size()).toStdString());
        // The connection under the socket, found by the phone's port.
        // The HTTP server let go of all its signals when it handed it over:
        // it is heard again.
        QTcpSocket *tcp = nullptr;
        for (auto &[candidate, connection] : m_connections)
            if (connection.socket && candidate->peerPort() == socket->peerPort()
                && candidate->peerAddress() == socket->peerAddress()) {
                tcp = candidate;
                // From here sweep() judges the connection by its silence and no longer by its age.
                connection.upgraded = true;
                connection.heardMs = nowMs();
            }
        if (tcp)
            watch(tcp);
        // A socket whose connection was not found is refused as well: its backlog could not be
        // measured in sendTo(), nor its silence in sweep(). The unique_ptr deletes the refused
        // socket at `continue`.
        if (!allowed || !tcp) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Accesso negato"));
            socket->abort();
            continue;
        }
        // Numbers only count up, and the handlers below capture the number instead of a pointer,
        // so a late signal for a phone that has left finds nothing.
        const quint64 id = m_nextClient++;
        QWebSocket *raw = socket.get();
        connect(raw, &QWebSocket::textMessageReceived, this, [this, id](const QString &message) {
            const auto client = m_clients.find(id);
            if (client == m_clients.end())
                return;
            const qint64 now = nowMs();
            // A window opens with the first message after the previous one has run out. With 20
            // messages allowed, the 21st in one window closes the client and is not passed to
            // onMessage.
            if (now - client->second.windowStartMs > m_limits.windowMs) {
                client->second.windowStartMs = now;
                client->second.messagesInWindow = 0;
            }
            if (++client->second.messagesInWindow > m_limits.messagesPerWindow)
                return closeClient(id);
            if (onMessage)
                onMessage(id, message);
        });
        // Requests are text only, so a binary message ends the connection.
        connect(raw, &QWebSocket::binaryMessageReceived, this, [this, id] { closeClient(id); });
        // Every abort() of a client outside stop() leads here, be it for backlog, message rate or
        // silence, so this is the one place that forgets the client and calls onLeft.
        connect(raw, &QWebSocket::disconnected, this, [this, id] {
            const auto client = m_clients.find(id);
            if (client == m_clients.end())
                return;
            // Not deleted inside its own signal.
            client->second.socket.release()->deleteLater();
            m_clients.erase(client);
            if (onLeft)
                onLeft(id);
        });
        // Stored before the state is sent and onJoined called, so that onJoined can already use
        // send() with this number.
        m_clients[id] = Client{std::move(socket), tcp, nowMs(), 0};
        // A phone that joins between two broadcasts gets the latest one at once, ahead of anything
        // onJoined sends.
        if (!m_state.isEmpty())
            sendTo(m_clients[id], QString::fromUtf8(m_state));
        if (onJoined)
            onJoined(id);
    }
}

void QtPhoneServer::sendTo(Client &client, const QString &text)
{
    // Measured before the new text is added, so the queue may pass the limit by one message before
    // the phone is let go.
    if (client.tcp && client.tcp->bytesToWrite() > m_limits.backlogBytes) {
        // A phone that does not read is let go; it catches up when it
        // connects again.
        client.socket->abort();
        // abort() can run the disconnected handler at once, which erases `client` from m_clients:
        // the reference must not be used after it.
        return;
    }
    client.socket->sendTextMessage(text);
}

void QtPhoneServer::broadcast(const QByteArray &message)
{
    // Kept even when no phone is connected, for acceptSocket() to send to those that join later.
    m_state = message;
    const QString text = QString::fromUtf8(message);
    // sendTo() may drop a client and so erase it from the map, which would break a loop over the
    // map itself. The numbers are copied first and each is looked up again before use.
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

// Reaches one phone and leaves m_state alone, so the message is not repeated to those that join
// later. An unknown number is ignored.
void QtPhoneServer::send(quint64 id, const QByteArray &message)
{
    const auto client = m_clients.find(id);
    if (client != m_clients.end())
        sendTo(client->second, QString::fromUtf8(message));
}

// Does not erase the entry: the disconnected handler does, and reports the departure.
void QtPhoneServer::closeClient(quint64 id)
{
    const auto client = m_clients.find(id);
    if (client != m_clients.end())
        client->second.socket->abort();
}

void QtPhoneServer::sweep()
{
    const qint64 now = nowMs();
    prune();
    // Collected first and aborted afterwards, because an abort can remove entries from
    // m_connections. The guarded pointers cover a socket deleted in the meantime.
    std::vector<QPointer<QTcpSocket>> expired;
    for (const auto &[socket, connection] : m_connections) {
        // A page connection is timed from its opening, so sending a little now and then does not
        // prolong it. An upgraded one is timed from the last bytes heard.
        const bool stale = connection.upgraded ? now - connection.heardMs > m_limits.silenceMs
                                               : now - connection.openedMs > m_limits.pageConnectionMs;
        if (stale)
            expired.push_back(connection.socket);
    }
    for (const QPointer<QTcpSocket> &socket : expired)
        if (socket)
            socket->abort();
    // A phone's pong arrives as bytes on its connection, and received() then renews heardMs. A
    // phone with nothing to say thus stays connected, as long as pingMs is shorter than silenceMs.
    if (now - m_lastPingMs >= m_limits.pingMs) {
        m_lastPingMs = now;
        for (auto &[id, client] : m_clients)
            client.socket->ping();
    }
}

} // namespace tombola::remote
