// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game.h"
#include "remote/phonenetwork.h"
#include "remote/protocol.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tombola::remote {

// What is kept beside the game's journal while the phones play, so that a
// board killed and resumed listens again where the phones look for it.
struct KeptAddress
{
    std::string secret; // 32 hex digits
    int port = 0;
    std::string address; // as the machine's addresses are written
    std::string journal; // the journal's file name; empty before its first event
    friend bool operator==(const KeptAddress &, const KeptAddress &) = default;
};
// One sealed line, its end of line included, and back (empty for anything
// else: a damaged, foreign or partial file).
std::string keptLine(const KeptAddress &kept);
std::optional<KeptAddress> readKept(std::string_view text);

// 128 bits from the system's random source, as 32 hex digits.
QString newSecret();

// The game as the phones play it: the server (the phones' library's,
// phonenetwork.h), the game it shows (asked of the board each time, never
// copied), the cards the host assigned, and every request of a phone
// answered. The verdict on each claim is told to
// the phone that made it and to the host (claimChecked).
class PhoneGame : public QObject
{
    Q_OBJECT
public:
    using GameSource = std::function<const game::Game &()>;
    PhoneGame(GameSource game, std::unique_ptr<PhoneServer> server, QObject *parent = nullptr);
    ~PhoneGame() override;

    bool start(const QString &address, quint16 port, const QString &secret, QString *problem);
    void stop();
    PhoneServer &server() { return *m_server; }
    const PhoneServer &server() const { return *m_server; }

    // A new set of cards in play, with its run's look: the phones ask for
    // their cards again.
    void setCards(const PageStyle &style);
    // After every change of the game: the phones hear of it when it
    // changed what they show.
    void gameChanged();
    Assignments &assignments() { return m_assignments; }

signals:
    void claimChecked(const QString &verdict, bool valid);
    void phonesChanged(int connected);

private:
    void handle(quint64 client, const QString &message);

    GameSource m_game;
    std::unique_ptr<PhoneServer> m_server;
    PageStyle m_style;
    std::uint32_t m_cardSet = 0;
    QByteArray m_sent;
    Assignments m_assignments;
    // Each phone's last claim and its count of requests refused.
    struct PhoneRecord
    {
        qint64 lastClaimMs = 0;
        int refused = 0;
    };
    std::unordered_map<quint64, PhoneRecord> m_phones;
};

} // namespace tombola::remote
