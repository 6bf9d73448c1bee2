// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Phones for the server's tests, on the loopback address: WebSocket phones
// that keep what they hear, and raw connections that send what they like.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <chrono>
#include <memory>
#include <vector>

namespace tombola::testing {

class Phone : public QObject
{
public:
    explicit Phone(const QString &url)
    {
        connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message[QStringLiteral("t")].toString() == QStringLiteral("stato"))
                states.push_back(message);
            else
                answers.push_back(message);
        });
        connect(&socket, &QWebSocket::disconnected, this, [this] { closed = true; });
        socket.open(QUrl(url));
    }
    bool waitOpen()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000);
    }
    // The distinct last numbers heard, in order.
    std::vector<int> lastNumbers() const
    {
        std::vector<int> numbers;
        for (const QJsonObject &state : states) {
            const int last = state[QStringLiteral("ultimo")].toInt();
            if (last != 0 && (numbers.empty() || numbers.back() != last))
                numbers.push_back(last);
        }
        return numbers;
    }

    QWebSocket socket;
    std::vector<QJsonObject> states;
    std::vector<QJsonObject> answers;
    bool closed = false;
};

// One HTTP request on a connection of its own, the server running in the
// same thread meanwhile; the status line of the answer, or empty when the
// server closed without one.
inline QByteArray httpStatus(quint16 port, const QByteArray &request, QByteArray *body = nullptr)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        return {};
    socket.write(request);
    QByteArray answer;
    const auto whole = [&] {
        answer += socket.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0)
            return socket.state() == QAbstractSocket::UnconnectedState;
        const qsizetype length = answer.indexOf("Content-Length: ");
        const qsizetype lengthEnd = answer.indexOf("\r\n", length);
        const qsizetype wanted
            = length >= 0 ? answer.mid(length + 16, lengthEnd - length - 16).toLongLong() : 0;
        return answer.size() >= end + 4 + wanted || socket.state() == QAbstractSocket::UnconnectedState;
    };
    if (!QTest::qWaitFor(whole, 5000))
        return {};
    if (body)
        *body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    return answer.left(answer.indexOf("\r\n"));
}

inline QByteArray get(const QByteArray &path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

} // namespace tombola::testing
