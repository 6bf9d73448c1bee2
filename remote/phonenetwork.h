// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the players' phones need of the network: the server of the page and
// of its sockets (Qt HttpServer, Qt WebSockets), the machine's addresses
// (Qt Network) and the address's QR code (libqrencode), in the phones'
// library (libtombola_phoneserver). The board loads it when the host turns
// the phones on, so that starting the program loads none of them. Only Qt
// Core's types cross: addresses as text, messages as bytes, the events as
// callbacks.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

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
// through onMessage; what the board sends never waits for a phone: a
// socket whose backlog passes the limit (a phone that does not read) is
// closed, as is one that sends too much, too often, or goes silent. Lives
// and calls back on the thread that made it.
class PhoneServer
{
public:
    virtual ~PhoneServer() = default;

    // Listens on the address (as the machine's addresses are written:
    // "192.168.1.20", "127.0.0.1") and port (0: any free port) with the
    // secret (32 hex digits); false, with the reason in Italian, when it
    // cannot.
    virtual bool start(const QString &address, quint16 port, const QString &secret, QString *problem) = 0;
    virtual void stop() = 0;
    virtual bool listening() const = 0;
    virtual quint16 port() const = 0;
    virtual QString address() const = 0;
    // The page's address, secret included.
    virtual QString pageUrl() const = 0;

    // The game's state: sent to every socket now and to each new one as it
    // connects.
    virtual void broadcast(const QByteArray &message) = 0;
    // One socket's answer; nothing when it has gone.
    virtual void send(quint64 client, const QByteArray &message) = 0;
    virtual void closeClient(quint64 client) = 0;
    virtual int socketCount() const = 0;
    virtual int connectionCount() = 0;

    std::function<void(quint64 client, const QString &message)> onMessage;
    std::function<void(quint64 client)> onJoined;
    std::function<void(quint64 client)> onLeft;
};

// One of the machine's addresses that a phone may reach.
struct LocalAddress
{
    QString text;
    bool loopback = false; // this computer's own
    friend bool operator==(const LocalAddress &, const LocalAddress &) = default;
};

// A QR code's modules, row by row, one byte each (1 dark, 0 light), width
// by width; width 0 when the text does not fit a QR code.
struct QrModules
{
    int width = 0;
    QByteArray dark;
};

// What the library offers.
class PhoneNetwork
{
public:
    virtual ~PhoneNetwork() = default;
    virtual std::unique_ptr<PhoneServer> makeServer(const ServerLimits &limits) = 0;
    // IPv4 first, this computer's own last (for a test, or a browser on the
    // same machine); neither link-local nor multicast.
    virtual QList<LocalAddress> localAddresses() = 0;
    // The text as a QR code (libqrencode, error correction M).
    virtual QrModules qrCode(const QString &text) = 0;
};

} // namespace tombola::remote

// What the phones' library exports: its one entry, looked up by name.
extern "C" Q_DECL_EXPORT tombola::remote::PhoneNetwork *tombola_make_phone_network();
