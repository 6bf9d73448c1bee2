// SPDX-License-Identifier: GPL-3.0-or-later
// The players' phones of the board: the "Giocatori sui telefoni" button
// turns the server on and off; while it is on, its address (secret, port,
// address offered) is kept beside the game's journal, readable by its
// owner only, so that a board killed and resumed listens again where the
// phones look for it. A board closed as usual takes it away. The cards
// the host assigned to names are kept in the same file each time they
// change, and stay when the address goes, so that the same game resumed
// (after a kill, or closed and opened again) still gives each name its
// cards. The phones' library (remote/phonenetwork.h), with the server and
// all it links, is loaded the first time the phones are turned on or come
// back on resume.
#include "board/phones.h"

#include "board/phoneswindow.h"
#include "board/session.h"
#include "game/register.h"
#include "platform/platform.h"
#include "platform/programlibrary.h"
#include "remote/phonegame.h"
#include "remote/phonenetwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace tombola::board {

namespace {

const QString kKeptFile = QStringLiteral("telefoni.txt");
const QString kTitle = QStringLiteral("Giocatori sui telefoni");
// Enough of a register's first line for its style.
constexpr qint64 kHeaderBytes = 8192;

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
                 const QString &journalsFolder, std::string library)
        : m_platform(platform)
        , m_board(board)
        , m_session(session)
        , m_keptPath(QDir(journalsFolder).filePath(kKeptFile))
        , m_library(std::move(library))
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
        connect(m_window, &PhonesWindow::addressChosen, this, [this](const QString &address) {
            m_address = address;
            listen(m_game->server().port());
        });
        connect(m_window, &PhonesWindow::assignRequested, this, &RemotePhones::assign);
    }

    ~RemotePhones() override
    {
        if (listening()) {
            m_game->stop();
            keep();
        }
    }

    void gameChanged() override
    {
        if (!m_resumeLooked && !m_session.journalPath().isEmpty())
            resumeKept();
        if (!listening())
            return;
        if (m_session.cards().files != m_styleFiles) {
            m_styleFiles = m_session.cards().files;
            m_game->setCards(remote::pageStyle(runStyle(m_session.cards())));
        }
        m_game->gameChanged();
        if (journalName() != m_kept.journal)
            keep();
    }

private:
    bool listening() const { return m_game && m_game->server().listening(); }

    // The phones' library loaded, and the game the phones play made, the
    // first time they are needed; false, the host told why, when the
    // library cannot be loaded.
    bool ready()
    {
        if (m_game)
            return true;
        try {
            using Make = remote::PhoneNetwork *(*)();
            const auto make
                = reinterpret_cast<Make>(programLibraryEntry(m_library, "tombola_make_phone_network"));
            m_network.reset(make());
        } catch (const PlatformFailure &failure) {
            m_platform.showMessage(&m_board, kTitle,
                                   QStringLiteral("I giocatori sui telefoni non sono disponibili: %1.")
                                       .arg(QString::fromStdString(failure.what())));
            return false;
        }
        m_game = std::make_unique<remote::PhoneGame>(
            [this]() -> const game::Game & { return m_session.game(); }, m_network->makeServer({}));
        connect(m_game.get(), &remote::PhoneGame::claimChecked, m_window, &PhonesWindow::addClaim);
        connect(m_game.get(), &remote::PhoneGame::phonesChanged, m_window, &PhonesWindow::setConnected);
        return true;
    }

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
        // Without the library (told) the board plays on with the phones off;
        // the file stays for its names.
        if (!address || !ready())
            return;
        m_secret = QString::fromStdString(kept->secret);
        m_address = QString::fromStdString(kept->address);
        const QSignalBlocker quiet(m_button);
        m_button->setChecked(true);
        start(quint16(kept->port));
    }

    void turnOn()
    {
        m_resumeLooked = true;
        if (!ready()) {
            const QSignalBlocker quiet(m_button);
            m_button->setChecked(false);
            return;
        }
        m_secret = remote::newSecret();
        m_address.clear();
        start(0);
    }

    void start(quint16 port)
    {
        const QList<remote::LocalAddress> offered = m_network->localAddresses();
        const auto offers = [&offered](const QString &address) {
            return std::any_of(offered.begin(), offered.end(),
                               [&address](const remote::LocalAddress &a) { return a.text == address; });
        };
        if (!offers(m_address)) {
            // A test offers this computer's own address.
            const QString asked = qEnvironmentVariable("TOMBOLA_PHONES_ADDRESS");
            m_address = offers(asked) ? asked
                : offered.isEmpty()   ? QStringLiteral("127.0.0.1")
                                      : offered.front().text;
        }
        m_window->setAddresses(offered, m_address);
        if (m_keptNames) {
            m_game->assignments() = std::move(*m_keptNames);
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
        bool on = m_game->start(m_address, port, m_secret, &problem);
        if (!on && port != 0)
            on = m_game->start(m_address, 0, m_secret, &problem);
        if (!on) {
            m_window->setAddress({}, {}, problem);
            keep();
            return;
        }
        const QString url = m_game->server().pageUrl();
        m_window->setAddress(url, m_network->qrCode(url));
        gameChanged();
        keep();
    }

    void turnOff()
    {
        if (m_game)
            m_game->stop();
        m_window->hide();
        keep();
    }

    // The address while the phones are on, and the cards assigned to names,
    // written beside the journal for the owner's eyes only; the file taken
    // away when neither is left. False when they could not be written.
    bool keep()
    {
        // Nothing to write before the phones' game exists (names read on
        // resume wait for it in m_keptNames, their file untouched).
        if (!m_game)
            return true;
        const bool on = listening();
        m_kept = on ? remote::KeptAddress{m_secret.toStdString(), m_game->server().port(),
                                          m_address.toStdString(), journalName()}
                    : remote::KeptAddress{};
        const std::string line = (on ? remote::keptLine(m_kept) : std::string())
            + remote::assignedLines(m_game->assignments(), journalName());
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
            = m_game->assignments().assign(name.toStdString(), *serials, m_session.game());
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
        for (const auto &[who, cards] : m_game->assignments().all()) {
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
    QWidget &m_board;
    const GameSession &m_session;
    QString m_keptPath;
    std::string m_library;
    std::unique_ptr<remote::PhoneNetwork> m_network;
    std::unique_ptr<remote::PhoneGame> m_game;
    QPushButton *m_button = nullptr;
    PhonesWindow *m_window = nullptr;
    QString m_secret;
    QString m_address;
    QStringList m_styleFiles;
    remote::KeptAddress m_kept;
    std::optional<remote::Assignments> m_keptNames;
    bool m_resumeLooked = false;
};

} // namespace

std::unique_ptr<Phones> makePhones(Platform &platform, QWidget &board, QHBoxLayout &buttons,
                                   const GameSession &session, const QString &journalsFolder,
                                   const std::string &library)
{
    return std::make_unique<RemotePhones>(platform, board, buttons, session, journalsFolder, library);
}

} // namespace tombola::board
