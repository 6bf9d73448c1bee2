// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/phonegame.h"

#include "game/lines.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace tombola::remote {

namespace {

// A phone claims at most once in this time; it may not flood the host.
constexpr qint64 kClaimIntervalMs = 1500;
// Requests refused before the phone is let go.
constexpr int kMostRefused = 20;
// readAssigned in protocol.cpp knows the address line by this same tag and skips it, so the two
// must stay equal.
constexpr std::string_view kKeptTag = kKeptAddressTag;

} // namespace

// Five fields, in the order readKept takes them: tag, secret, port, address, journal. Only the
// address and the journal are free text, so only they are escaped.
std::string keptLine(const KeptAddress &kept)
{
    return game::lines::sealed(std::string(kKeptTag) + ';' + kept.secret + ';' + std::to_string(kept.port)
                               + ';' + game::lines::escaped(kept.address) + ';'
                               + game::lines::escaped(kept.journal));
}

// Reads the first line alone, so lines after it, such as those of assignedLines, do not disturb
// it. The seal is taken off before the fields are split.
std::optional<KeptAddress> readKept(std::string_view text)
{
    game::lines::LineReader reader(text);
    game::lines::Line line;
    if (!reader.next(line) || !line.complete)
        return std::nullopt;
    const std::optional<std::string_view> body = game::lines::unsealed(line.text);
    if (!body)
        return std::nullopt;
    std::array<std::string_view, 5> fields;
    if (game::lines::split(*body, fields) != fields.size() || fields[0] != kKeptTag
        || !isSecretText(fields[1]))
        return std::nullopt;
    const std::optional<int> port = game::lines::decimal(fields[2], 65535);
    const std::optional<std::string> address = game::lines::unescaped(fields[3]);
    const std::optional<std::string> journal = game::lines::unescaped(fields[4]);
    // Port 0 is refused because start() would take it as any free port, and the phones would look
    // in the wrong place. An empty journal is accepted.
    if (!port || *port == 0 || !address || !journal)
        return std::nullopt;
    return KeptAddress{std::string(fields[1]), *port, *address, *journal};
}

QString newSecret()
{
    SecretBits bits{};
    QRandomGenerator *system = QRandomGenerator::system();
    // Each 32-bit word fills four bytes, lowest first: 0x11223344 gives 44 33 22 11. The size of
    // SecretBits must stay a multiple of four, or the last word would write past its end.
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const quint32 word = system->generate();
        for (std::size_t j = 0; j < 4; ++j)
            bits[i + j] = std::uint8_t(word >> (8 * j));
    }
    return QString::fromStdString(secretText(bits));
}

PhoneGame::PhoneGame(GameSource game, std::unique_ptr<PhoneServer> server, QObject *parent)
    : QObject(parent)
    , m_game(std::move(game))
    , m_server(std::move(server))
{
    m_server->onMessage = [this](quint64 client, const QString &message) { handle(client, message); };
    m_server->onJoined = [this](quint64) { emit phonesChanged(m_server->socketCount()); };
    // The phone's record goes with its socket; handle() makes a new one at a client's first
    // message, not when it joins.
    m_server->onLeft = [this](quint64 client) {
        m_phones.erase(client);
        emit phonesChanged(m_server->socketCount());
    };
}

PhoneGame::~PhoneGame()
{
    // The server's sockets go before what their callbacks reach.
    m_server->onMessage = nullptr;
    m_server->onJoined = nullptr;
    m_server->onLeft = nullptr;
    // Stopped with the callbacks already cleared, so that closing sockets emits no signal from an
    // object being destroyed. m_phones is declared after m_server and so dies before it: a late
    // onLeft would erase from a dead map.
    m_server->stop();
}

bool PhoneGame::start(const QString &address, quint16 port, const QString &secret, QString *problem)
{
    if (!m_server->start(address, port, secret, problem))
        return false;
    // Forgetting the last state makes gameChanged() broadcast even when the game is the same as
    // before the stop; otherwise the restarted server would have nothing to give its phones.
    m_sent.clear();
    gameChanged();
    return true;
}

// The callbacks, assignments and card set stay, so that start() can be called again.
void PhoneGame::stop()
{
    m_server->stop();
    m_phones.clear();
}

void PhoneGame::setCards(const PageStyle &style)
{
    m_style = style;
    // The number is part of the state message, so the text differs and is sent even when no draw
    // has changed.
    ++m_cardSet;
    gameChanged();
}

void PhoneGame::gameChanged()
{
    // Leaves m_sent alone while nothing listens; start() calls here again once the server is up.
    if (!m_server->listening())
        return;
    QByteArray state = QByteArray::fromStdString(stateMessage(m_game(), m_style, m_cardSet));
    if (state == m_sent)
        return;
    m_sent = state;
    m_server->broadcast(m_sent);
}

void PhoneGame::handle(quint64 client, const QString &message)
{
    const QByteArray bytes = message.toUtf8();
    const Request request = parseRequest(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    PhoneRecord &phone = m_phones[client];
    const game::Game &game = m_game();
    switch (request.kind) {
    case Request::Kind::Cards:
        return m_server->send(client, QByteArray::fromStdString(cardsMessage(game, request.serials)));
    case Request::Kind::Name: {
        // A name without cards leaves the switch by break and counts as a refused request, as an
        // invalid message does.
        const std::vector<int> cards = m_assignments.cardsOf(request.name);
        if (cards.empty())
            break;
        return m_server->send(client, QByteArray::fromStdString(cardsMessage(game, cards, request.name)));
    }
    case Request::Kind::Claim: {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // A claim refused here does not move lastClaimMs: after one at 0 ms, another at 1000 is
        // turned away and one at 1600 is judged. It does not count towards kMostRefused either.
        if (phone.lastClaimMs != 0 && now - phone.lastClaimMs < kClaimIntervalMs)
            return m_server->send(client,
                                  QByteArray::fromStdString(noticeMessage(
                                      "errore", false, "Aspetta un momento prima di reclamare ancora")));
        phone.lastClaimMs = now;
        const Verdict verdict = checkClaim(game, request.serials.front(), request.prize);
        m_server->send(client,
                       QByteArray::fromStdString(noticeMessage("esito", verdict.valid, verdict.text)));
        emit claimChecked(QString::fromStdString(verdict.text), verdict.valid);
        return;
    }
    case Request::Kind::Invalid: break;
    }
    // The twentieth refusal still gets its notice, the twenty-first closes the socket. Good
    // requests in between do not reset the count.
    if (++phone.refused > kMostRefused)
        return m_server->closeClient(client);
    const std::string why
        = request.kind == Request::Kind::Name ? "Nessuna cartella assegnata a questo nome" : request.problem;
    m_server->send(client, QByteArray::fromStdString(noticeMessage("errore", false, why)));
}

} // namespace tombola::remote
