// SPDX-License-Identifier: GPL-3.0-or-later
// The players' phones of the board: the "Giocatori sui telefoni" button
// turns the server on and off; while it is on, its address (secret, port,
// address offered) is kept beside the game's journal, readable by its
// owner only, so that a board killed and resumed listens again where the
// phones look for it. A board closed as usual takes it away. The cards
// the host assigned to names are kept in the same file each time they
// change, and stay when the address goes, so that the same game resumed
// (after a kill, or closed and opened again) still gives each name its
// cards.
#include "board/phones.h"

#include "board/phoneswindow.h"
#include "board/session.h"
#include "game/register.h"
#include "platform/platform.h"
#include "remote/phonegame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QNetworkInterface>
#include <QPushButton>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace tombola::board {

namespace {

const QString kKeptFile = QStringLiteral("telefoni.txt");
const QString kTitle = QStringLiteral("Giocatori sui telefoni");
// Enough of a register's first line for its style.
constexpr qint64 kHeaderBytes = 8192;

// The machine's addresses a phone may reach, IPv4 first, this computer's
// own last (for a test, or a browser on the same machine).
QList<QHostAddress> localAddresses()
{
    QList<QHostAddress> found;
    QList<QHostAddress> last;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.isLinkLocal() || address.isMulticast())
            continue;
        if (address.isLoopback())
            last.append(address);
        else if (address.protocol() == QAbstractSocket::IPv4Protocol)
            found.prepend(address);
        else
            found.append(address);
    }
    std::sort(last.begin(), last.end(), [](const QHostAddress &a, const QHostAddress &b) {
        return a.protocol() == QAbstractSocket::IPv4Protocol && b.protocol() != QAbstractSocket::IPv4Protocol;
    });
    return found + last;
}

std::optional<game::RunStyle> runStyle(const CardSet &cards)
{
    if (cards.files.isEmpty())
        return std::nullopt;
    QFile file(cards.files.front());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray head = file.read(kHeaderBytes);
    const qsizetype end = head.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    head.truncate(end + 1);
    return game::readRegister(std::string_view(head.constData(), std::size_t(head.size()))).style;
}

class RemotePhones : public QObject, public Phones
{
public:
    RemotePhones(Platform &platform, QWidget &board, QHBoxLayout &buttons, const GameSession &session,
                 const QString &journalsFolder)
        : m_platform(platform)
        , m_session(session)
        , m_keptPath(QDir(journalsFolder).filePath(kKeptFile))
        , m_game([&session]() -> const game::Game & { return session.game(); })
    {
        m_button = new QPushButton(kTitle, &board);
        m_button->setObjectName(QStringLiteral("cmdTelefoni"));
        m_button->setCheckable(true);
        m_button->setFocusPolicy(Qt::NoFocus);
        m_button->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
        m_button->setToolTip(QStringLiteral("Giocatori sui telefoni (Ctrl+T)"));
        buttons.addWidget(m_button);
        m_window = new PhonesWindow(&board);
        connect(m_button, &QPushButton::toggled, this, [this](bool on) { on ? turnOn() : turnOff(); });
        connect(m_window, &PhonesWindow::addressChosen, this, [this](const QHostAddress &address) {
            m_address = address;
            listen(m_game.server().port());
        });
        connect(m_window, &PhonesWindow::assignRequested, this, &RemotePhones::assign);
        connect(&m_game, &remote::PhoneGame::claimChecked, m_window, &PhonesWindow::addClaim);
        connect(&m_game, &remote::PhoneGame::phonesChanged, m_window, &PhonesWindow::setConnected);
    }

    ~RemotePhones() override
    {
        if (m_game.server().listening()) {
            m_game.stop();
            keep();
        }
    }

    void gameChanged() override
    {
        if (!m_resumeLooked && !m_session.journalPath().isEmpty())
            resumeKept();
        if (!m_game.server().listening())
            return;
        if (m_session.cards().files != m_styleFiles) {
            m_styleFiles = m_session.cards().files;
            m_game.setCards(remote::pageStyle(runStyle(m_session.cards())));
        }
        m_game.gameChanged();
        if (journalName() != m_kept.journal)
            keep();
    }

private:
    std::string journalName() const
    {
        const QString path = m_session.journalPath();
        return path.isEmpty() ? std::string() : QFileInfo(path).fileName().toStdString();
    }

    // Once, when the game's journal is known: a board that was killed while
    // the phones played this game listens again with the same address.
    void resumeKept()
    {
        m_resumeLooked = true;
        QFile file(m_keptPath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray text = file.read(qint64(remote::kMaxKeptBytes) + 1);
        file.close();
        const std::string_view view(text.constData(), std::size_t(text.size()));
        const std::optional<remote::KeptAddress> kept = remote::readKept(view);
        const bool address = kept && !kept->journal.empty() && kept->journal == journalName();
        remote::Assignments names = remote::readAssigned(view, journalName(), m_session.game());
        if (!address && names.all().empty()) {
            QFile::remove(m_keptPath);
            return;
        }
        // Given back to the names when the phones start: now, or when the
        // host turns them on again after the board was closed.
        m_keptNames = std::move(names);
        if (!address)
            return;
        m_secret = QString::fromStdString(kept->secret);
        m_address = QHostAddress(QString::fromStdString(kept->address));
        const QSignalBlocker quiet(m_button);
        m_button->setChecked(true);
        start(quint16(kept->port));
    }

    void turnOn()
    {
        m_resumeLooked = true;
        m_secret = remote::newSecret();
        m_address = QHostAddress();
        start(0);
    }

    void start(quint16 port)
    {
        const QList<QHostAddress> offered = localAddresses();
        if (!offered.contains(m_address)) {
            // A test offers this computer's own address.
            const QHostAddress asked(qEnvironmentVariable("TOMBOLA_PHONES_ADDRESS"));
            m_address
                = offered.contains(asked) ? asked : offered.value(0, QHostAddress(QHostAddress::LocalHost));
        }
        m_window->setAddresses(offered, m_address);
        if (m_keptNames) {
            m_game.assignments() = std::move(*m_keptNames);
            m_keptNames.reset();
            showAssigned();
        }
        listen(port);
        m_window->show();
    }

    // Listens on the chosen address: on the port asked for when it is free,
    // on a new one otherwise (the window then shows the new address).
    void listen(quint16 port)
    {
        QString problem;
        m_styleFiles.clear();
        bool on = m_game.start(m_address, port, m_secret, &problem);
        if (!on && port != 0)
            on = m_game.start(m_address, 0, m_secret, &problem);
        if (!on) {
            m_window->setAddress({}, problem);
            keep();
            return;
        }
        m_window->setAddress(m_game.server().pageUrl());
        gameChanged();
        keep();
    }

    void turnOff()
    {
        m_game.stop();
        m_window->hide();
        keep();
    }

    // The address while the phones are on, and the cards assigned to names,
    // written beside the journal for the owner's eyes only; the file taken
    // away when neither is left. False when they could not be written.
    bool keep()
    {
        const bool on = m_game.server().listening();
        m_kept = on ? remote::KeptAddress{m_secret.toStdString(), m_game.server().port(),
                                          m_address.toString().toStdString(), journalName()}
                    : remote::KeptAddress{};
        const std::string line = (on ? remote::keptLine(m_kept) : std::string())
            + remote::assignedLines(m_game.assignments(), journalName());
        if (line.empty())
            return QFile::remove(m_keptPath) || !QFile::exists(m_keptPath);
        // A new file, for its owner only before it holds anything, then put
        // in place of the old one whole.
        QDir().mkpath(QFileInfo(m_keptPath).absolutePath());
        const QString written = m_keptPath + QStringLiteral(".nuovo");
        QFile::remove(written);
        QFile file(written);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(line.data(), qint64(line.size())) != qint64(line.size()) || !file.flush()
            || ::fsync(file.handle()) != 0) {
            file.close();
            QFile::remove(written);
            return keptNot(on);
        }
        file.close();
        std::error_code failed;
        std::filesystem::rename(written.toStdString(), m_keptPath.toStdString(), failed);
        if (failed) {
            QFile::remove(written);
            return keptNot(on);
        }
        return true;
    }

    // What was kept before stays while the phones are on; once they are
    // off, an address they no longer listen on is not left behind, even at
    // the cost of the names.
    bool keptNot(bool on)
    {
        if (!on)
            QFile::remove(m_keptPath);
        return false;
    }

    void assign()
    {
        const QString name = m_platform.inputBox(m_window, QStringLiteral("Il nome del giocatore:"),
                                                 QStringLiteral("Assegna cartelle"));
        if (name.trimmed().isEmpty())
            return;
        const QString typed = m_platform.inputBox(
            m_window, QStringLiteral("Le cartelle per %1 (numeri separati da spazi):").arg(name.trimmed()),
            QStringLiteral("Assegna cartelle"));
        const QByteArray bytes = typed.toUtf8();
        const auto serials
            = remote::parseSerials(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (!serials) {
            m_platform.showMessage(
                m_window, kTitle,
                QStringLiteral("Scrivi da 1 a %1 numeri di cartella.").arg(remote::kMaxCardsPerPhone));
            return;
        }
        const std::string problem
            = m_game.assignments().assign(name.toStdString(), *serials, m_session.game());
        if (!problem.empty()) {
            m_platform.showMessage(m_window, kTitle, QString::fromStdString(problem));
            return;
        }
        showAssigned();
        if (!keep())
            m_platform.showMessage(
                m_window, kTitle,
                QStringLiteral("Le cartelle sono assegnate, ma non è stato possibile salvarle nella cartella "
                               "delle partite: se il programma si chiude, vanno assegnate di nuovo."));
    }

    void showAssigned()
    {
        QStringList lines;
        for (const auto &[who, cards] : m_game.assignments().all()) {
            QStringList numbers;
            for (const int serial : cards)
                numbers << QString::number(serial);
            lines << QStringLiteral("%1: %2").arg(QString::fromStdString(who),
                                                  numbers.join(QStringLiteral(", ")));
        }
        m_window->setAssigned(
            QStringLiteral("Cartelle assegnate (il giocatore scrive il nome sul telefono):\n")
            + lines.join(QLatin1Char('\n')));
    }

    Platform &m_platform;
    const GameSession &m_session;
    QString m_keptPath;
    remote::PhoneGame m_game;
    QPushButton *m_button = nullptr;
    PhonesWindow *m_window = nullptr;
    QString m_secret;
    QHostAddress m_address;
    QStringList m_styleFiles;
    remote::KeptAddress m_kept;
    std::optional<remote::Assignments> m_keptNames;
    bool m_resumeLooked = false;
};

} // namespace

std::unique_ptr<Phones> makePhones(Platform &platform, QWidget &board, QHBoxLayout &buttons,
                                   const GameSession &session, const QString &journalsFolder)
{
    return std::make_unique<RemotePhones>(platform, board, buttons, session, journalsFolder);
}

} // namespace tombola::board
