// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fixtures.h"
#include "remote/phone_clients.h"
#include "remote/phonegame.h"
#include "remote/phonenetwork.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <random>

namespace tombola::remote {
namespace {

using testing::get;
using testing::httpStatus;
using testing::Phone;

// A board's game over a print run, and the phones' server of the phones'
// library over it, on the loopback address.
struct Served
{
    explicit Served(ServerLimits limits = {})
        : phones([this]() -> const game::Game & { return game; }, network->makeServer(limits))
    {
        QString problem;
        EXPECT_TRUE(phones.start(QStringLiteral("127.0.0.1"), 0, secret, &problem)) << problem.toStdString();
        port = phones.server().port();
    }
    QString url(const QString &path = QStringLiteral("ws/")) const
    {
        return QStringLiteral("ws://127.0.0.1:%1/%2/%3").arg(port).arg(secret, path);
    }
    QByteArray path(const QByteArray &rest) const { return '/' + secret.toLatin1() + '/' + rest; }
    // Draws the next number as the host does, confirming every prize.
    bool drawNext()
    {
        if (game.finished() || next >= order.size())
            return false;
        EXPECT_FALSE(game.draw(order[next++]));
        phones.gameChanged();
        if (!game.pendingWinners().empty()) {
            game.confirm();
            phones.gameChanged();
        }
        return true;
    }

    game::Game game{test::printedCards(20, 7), game::GameOptions{}};
    QString secret = newSecret();
    std::unique_ptr<PhoneNetwork> network{tombola_make_phone_network()};
    PhoneGame phones;
    quint16 port = 0;
    std::vector<int> order = [] {
        std::vector<int> numbers(90);
        for (int i = 0; i < 90; ++i)
            numbers[std::size_t(i)] = i + 1;
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(23));
        return numbers;
    }();
    std::size_t next = 0;
};

TEST(PhoneServer, ServesThePageOnlyWithTheSecret)
{
    Served served;
    QByteArray page;
    EXPECT_EQ(httpStatus(served.port, get(served.path("")), &page), "HTTP/1.1 200 OK");
    EXPECT_TRUE(page.contains("<script src=\"app.js\""));
    struct Case
    {
        QByteArray request;
        bool served;
    };
    const QByteArray wrong = '/' + newSecret().toLatin1() + '/';
    const std::vector<Case> cases{
        {get(served.path("app.js")), true},
        {get(served.path("style.css")), true},
        {get(served.path("numeri.ttf")), true},
        {get("/"), false},
        {get(wrong), false},
        {get(wrong + "app.js"), false},
        {get(served.path("").chopped(1)), false}, // no slash after the secret
        {get('/' + served.secret.left(31).toLatin1() + '/'), false},
        {get('/' + served.secret.toUpper().toLatin1() + '/'), false},
        {get(served.path("index.html")), false},
        {get(served.path("../../../etc/passwd")), false},
        {get(served.path("%2e%2e%2fapp.js")), false},
        {get(served.path("ws")), false},
        {"POST " + served.path("")
             + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: close\r\n\r\nab",
         false},
        {"DELETE " + served.path("") + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", false},
        {"BREW /\r\n\r\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.left(80).toStdString());
        const QByteArray status = httpStatus(served.port, c.request);
        EXPECT_EQ(status == "HTTP/1.1 200 OK", c.served) << status.toStdString();
    }

    // The socket: with the secret it hears the game, without it nothing.
    Phone right(served.url());
    Phone wrongPhone(
        QStringLiteral("ws://127.0.0.1:%1%2ws/").arg(served.port).arg(QString::fromLatin1(wrong)));
    Phone none(QStringLiteral("ws://127.0.0.1:%1/ws/").arg(served.port));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !right.states.empty() && wrongPhone.closed && none.closed; }, 10000));
    EXPECT_TRUE(wrongPhone.states.empty());
    EXPECT_TRUE(none.states.empty());
    EXPECT_EQ(served.phones.server().socketCount(), 1);
}

TEST(PhoneServer, AnswersEachPhoneAlone)
{
    Served served;
    Phone mine(served.url());
    Phone other(served.url());
    ASSERT_TRUE(mine.waitOpen() && other.waitOpen());
    const int serial = served.game.cards().front().serial;
    mine.socket.sendTextMessage(QStringLiteral("cartelle %1 99999 30000").arg(serial));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mine.answers.empty(); }, 5000));
    EXPECT_EQ(mine.answers[0][QStringLiteral("t")].toString(),
              QStringLiteral("errore")); // 99999 is no serial
    mine.socket.sendTextMessage(QStringLiteral("cartelle %1 30000").arg(serial));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mine.answers.size() == 2; }, 5000));
    const QJsonObject cards = mine.answers[1];
    EXPECT_EQ(cards[QStringLiteral("cartelle")].toArray().first().toObject()[QStringLiteral("serie")].toInt(),
              serial);
    EXPECT_EQ(cards[QStringLiteral("sconosciute")].toArray(), (QJsonArray{30000}));

    // A false claim is told to the phone that made it, and to the host.
    QStringList host;
    QObject::connect(&served.phones, &PhoneGame::claimChecked,
                     [&](const QString &verdict, bool) { host << verdict; });
    mine.socket.sendTextMessage(QStringLiteral("reclamo %1 ambo").arg(serial));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mine.answers.size() == 3; }, 5000));
    EXPECT_FALSE(mine.answers[2][QStringLiteral("valido")].toBool());
    EXPECT_EQ(host, QStringList{mine.answers[2][QStringLiteral("testo")].toString()});
    QTest::qWait(200);
    EXPECT_TRUE(other.answers.empty());

    // The cards the host assigned, by the player's name.
    EXPECT_EQ(served.phones.assignments().assign("Maria", {serial}, served.game), "");
    other.socket.sendTextMessage(QStringLiteral("nome maria"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other.answers.empty(); }, 5000));
    EXPECT_EQ(other.answers[0][QStringLiteral("nome")].toString(), QStringLiteral("maria"));
}

// Phones that misbehave are let go; the board draws on, and its game and
// the well-behaved phone see nothing of them.
TEST(PhoneServer, HostilePhonesHarmNothing)
{
    ServerLimits limits;
    limits.connections = 60;
    limits.backlogBytes = 64 * 1024;
    Served served(limits);
    Phone good(served.url());
    ASSERT_TRUE(good.waitOpen());

    Phone oversized(served.url());
    Phone binary(served.url());
    Phone chatty(served.url());
    ASSERT_TRUE(oversized.waitOpen() && binary.waitOpen() && chatty.waitOpen());
    oversized.socket.sendTextMessage(QString(int(kMaxRequestBytes) + 1, QLatin1Char('x')));
    binary.socket.sendBinaryMessage(QByteArray(10, '\0'));
    for (int i = 0; i < 3000; ++i)
        chatty.socket.sendTextMessage(i % 2 ? QStringLiteral("{]") : QStringLiteral("cartelle ../../x"));
    served.drawNext();

    // A phone that never reads: its connection's buffer is kept small.
    QTcpSocket deaf;
    deaf.setReadBufferSize(1);
    deaf.connectToHost(QHostAddress::LocalHost, served.port);
    ASSERT_TRUE(deaf.waitForConnected(5000));
    deaf.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    deaf.write("GET " + served.path("ws/")
               + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                 "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                 "Sec-WebSocket-Version: 13\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return served.phones.server().socketCount() >= 3; }, 5000));

    // Garbage with no end, and more connections than allowed.
    QTcpSocket flood;
    flood.connectToHost(QHostAddress::LocalHost, served.port);
    ASSERT_TRUE(flood.waitForConnected(5000));
    const QByteArray junk(64 * 1024, 'A');
    for (int i = 0; i < 40 && flood.state() == QAbstractSocket::ConnectedState; ++i) {
        flood.write(junk);
        flood.waitForBytesWritten(1000);
        QTest::qWait(1);
    }
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < 80; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        crowd.back()->connectToHost(QHostAddress::LocalHost, served.port);
    }
    QTest::qWait(300);
    EXPECT_LE(served.phones.server().connectionCount(), limits.connections);
    crowd.clear();
    // Those gone, the server takes connections again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return served.phones.server().connectionCount() <= 6; }, 10000));

    // Thousands of requests, half of them refused, on twenty connections
    // at once, while the board draws.
    constexpr int kConnections = 20;
    constexpr int kRequests = 100;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    std::vector<QByteArray> answers(kConnections);
    for (int c = 0; c < kConnections; ++c) {
        clients.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket &client = *clients.back();
        QObject::connect(&client, &QTcpSocket::readyRead,
                         [&answers, &client, c] { answers[std::size_t(c)] += client.readAll(); });
        client.connectToHost(QHostAddress::LocalHost, served.port);
        QByteArray requests;
        for (int r = 0; r < kRequests; ++r)
            requests += "GET " + (r % 2 ? QByteArray("/x/style.css") : served.path("style.css"))
                + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        client.write(requests);
    }
    const auto answered = [&] {
        return std::all_of(answers.begin(), answers.end(),
                           [](const QByteArray &a) { return a.count("HTTP/1.1 ") >= kRequests; });
    };
    while (!answered() && served.drawNext())
        QTest::qWait(20);
    EXPECT_TRUE(QTest::qWaitFor(answered, 20000));
    for (const QByteArray &answer : answers) {
        EXPECT_EQ(answer.count("HTTP/1.1 200 OK"), kRequests / 2);
        EXPECT_EQ(answer.count("HTTP/1.1 403 Forbidden"), kRequests / 2);
    }
    clients.clear();
    // Big messages to every phone: the one that never reads falls behind
    // past its backlog and is let go.
    for (int i = 0; i < 400; ++i) {
        served.phones.server().broadcast(QByteArray(32 * 1024, 'z'));
        QTest::qWait(1); // the good phone reads meanwhile
    }
    served.phones.gameChanged();
    while (served.drawNext()) {}
    ASSERT_TRUE(QTest::qWaitFor([&] { return oversized.closed && binary.closed && chatty.closed; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return flood.state() == QAbstractSocket::UnconnectedState; }, 10000));
    // The deaf phone cannot hear that it was let go: the server tells.
    EXPECT_TRUE(QTest::qWaitFor([&] { return served.phones.server().socketCount() == 1; }, 10000));

    // The game is the one the host drew, and the good phone heard all of it.
    EXPECT_TRUE(served.game.finished());
    const std::vector<int> drawn(served.order.begin(), served.order.begin() + std::ptrdiff_t(served.next));
    EXPECT_EQ(served.game.draws(), drawn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return good.lastNumbers() == drawn; }, 20000));
    EXPECT_FALSE(good.closed);
}

// 200 phones through a whole game drawn without waiting for them: each
// hears every draw, in order.
TEST(PhoneServer, TwoHundredPhonesHearEveryDrawInOrder)
{
    Served served;
    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < 200; ++i)
        phones.push_back(std::make_unique<Phone>(served.url()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return served.phones.server().socketCount() == 200; }, 30000));
    while (served.drawNext()) {}
    const std::vector<int> drawn = served.game.draws();
    ASSERT_TRUE(served.game.finished());
    const bool all = QTest::qWaitFor(
        [&] {
            return std::all_of(phones.begin(), phones.end(), [&](const auto &phone) {
                return phone->lastNumbers().size() == drawn.size();
            });
        },
        60000);
    EXPECT_TRUE(all);
    for (const auto &phone : phones) {
        ASSERT_EQ(phone->lastNumbers(), drawn);
        EXPECT_FALSE(phone->closed);
    }
    // Phones that leave give their connections back: an evening of phones
    // coming and going never fills the server.
    phones.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return served.phones.server().connectionCount() == 0; }, 10000))
        << served.phones.server().connectionCount();
    EXPECT_EQ(served.phones.server().socketCount(), 0);
}

} // namespace
} // namespace tombola::remote
