// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: a Unix-domain socket of the user's own in the temporary folder,
// answered from the event loop through a socket notifier. Qt Network would
// do the same, but loading it (with the Kerberos and proxy libraries it
// brings) at every start costs the program a tenth of its start-up time.
#include "startup/boardcall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tombola {

namespace {

constexpr int kWaitMs = 1000;
constexpr char kCall[] = "avanti\n";

// The address of a socket file; false when the path is too long for one.
bool socketAddress(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Where the board of a data folder listens: in the temporary folder, as Qt's
// local sockets are named.
QByteArray socketPath(const QString &dataFolder)
{
    return QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + boardCallName(dataFolder));
}

} // namespace

class BoardCalls::Listener
{
public:
    Listener() = default;
    ~Listener()
    {
        notifier.reset();
        if (socket >= 0) {
            ::close(socket);
            ::unlink(path.constData());
        }
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Listens at path; false, listening nowhere, when it cannot.
    bool listen(const QByteArray &where)
    {
        // Bound in a folder of the user's own, made readable and writable by
        // the user alone, and only then moved to its name: no one else can
        // call in between. Moving it replaces a socket that a board which
        // ended without closing it left behind; the folder's lock is ours.
        QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/tombola-XXXXXX";
        if (!::mkdtemp(folder.data()))
            return false;
        const QByteArray bound = folder + "/s";
        sockaddr_un address;
        // Both names must fit an address; the socket is bound at the second.
        bool ok = socketAddress(where, address) && socketAddress(bound, address);
        const int fd = ok ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
        ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::chmod(bound.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 8) == 0
            && ::rename(bound.constData(), where.constData()) == 0;
        ::unlink(bound.constData());
        ::rmdir(folder.constData());
        if (!ok) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        socket = fd;
        path = where;
        return true;
    }

    int socket = -1;
    QByteArray path;
    std::unique_ptr<QSocketNotifier> notifier;
};

BoardCalls::BoardCalls(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<Listener>())
{
    if (!m_listener->listen(socketPath(dataFolder)))
        return;
    m_listener->notifier = std::make_unique<QSocketNotifier>(m_listener->socket, QSocketNotifier::Read);
    connect(m_listener->notifier.get(), &QSocketNotifier::activated, this, [this] {
        // The call is its connection; what it writes is not waited for.
        while (true) {
            const int caller = ::accept4(m_listener->socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (caller < 0)
                break;
            ::close(caller);
            emit called();
        }
    });
}

BoardCalls::~BoardCalls() = default;

bool BoardCalls::listening() const
{
    return m_listener->socket >= 0;
}

bool callOpenBoard(const QString &dataFolder)
{
    sockaddr_un address;
    if (!socketAddress(socketPath(dataFolder), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A full queue of callers says so at once: tried again until the wait
    // is over. No socket, or no one listening on it, is no open board.
    QElapsedTimer waited;
    waited.start();
    bool connected = false;
    while (!connected) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            connected = true;
        } else if (errno == EAGAIN && waited.elapsed() < kWaitMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            break;
        }
    }
    if (connected) {
        // Not waited for, and a board that has already closed the call
        // raises no signal.
        [[maybe_unused]] const ssize_t written = ::send(fd, kCall, sizeof kCall - 1, MSG_NOSIGNAL);
    }
    ::close(fd);
    return connected;
}

} // namespace tombola
