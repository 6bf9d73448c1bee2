// SPDX-License-Identifier: GPL-3.0-or-later
// The board's "Giocatori sui telefoni": the server turned on and off by the
// button, and its address kept beside the journal, so that a board killed
// and resumed listens again where the phones look for it.
#include "board/board_fixture.h"
#include "board/fake_voice.h"
#include "board/phones.h"
#include "board/seeded_source.h"
#include "board/session.h"
#include "board/tabellone.h"
#include "support/fake_platform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tombola::board {
namespace {

class PhonesOnTheBoard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TOMBOLA_PHONES_ADDRESS", "127.0.0.1");
        testing::writeRegister(folder.registers + QStringLiteral("/registro.csv"), test::printedCards(2, 5));
    }

    void open()
    {
        window = std::make_unique<Tabellone>(platform, voice, source,
                                             BoardFolders{folder.registers, folder.journals});
        window->show();
        QApplication::processEvents();
    }
    QPushButton &toggle() const { return *window->findChild<QPushButton *>(QStringLiteral("cmdTelefoni")); }
    QUrl address() const { return QUrl(window->findChild<QLabel *>(QStringLiteral("lblIndirizzo"))->text()); }
    QString keptPath() const { return folder.journals + QStringLiteral("/telefoni.txt"); }
    QByteArray kept() const
    {
        QFile file(keptPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The board killed: nothing of its end runs, what it kept stays; then
    // whatever happens meanwhile, and the board resumed.
    void killAndResume(const std::function<void()> &meanwhile = {})
    {
        const QByteArray left = kept();
        window.reset();
        QFile file(keptPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(left);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (meanwhile)
            meanwhile();
        platform.yesNoAnswers = {true};
        open();
    }
    // "Assegna cartelle…" with the host's answers.
    void assign(const QString &name, const QString &serials)
    {
        platform.inputAnswers = {name, serials};
        window->findChild<QPushButton *>(QStringLiteral("cmdAssegna"))->click();
    }
    QString assignedShown() const
    {
        return window->findChild<QLabel *>(QStringLiteral("lblAssegnate"))->text();
    }
    // What a phone that joins by this name hears after the game's state:
    // its cards, or why not.
    QString cardsByName(const QString &name) const
    {
        QWebSocket phone;
        QStringList heard;
        QObject::connect(&phone, &QWebSocket::textMessageReceived,
                         [&](const QString &text) { heard << text; });
        QUrl url = address();
        url.setScheme(QStringLiteral("ws"));
        url.setPath(url.path() + QStringLiteral("ws/"));
        phone.open(url);
        if (!QTest::qWaitFor([&] { return phone.state() == QAbstractSocket::ConnectedState; }, 5000))
            return QStringLiteral("not connected");
        phone.sendTextMessage(QStringLiteral("nome ") + name);
        return QTest::qWaitFor([&] { return heard.size() >= 2; }, 5000) ? heard[1]
                                                                        : QStringLiteral("no answer");
    }
    static bool listening(quint16 port)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 2000);
    }

    testing::BoardFolder folder;
    testing::FakePlatform platform;
    testing::FakeVoice voice;
    testing::SeededDrawSource source{3};
    std::unique_ptr<Tabellone> window;
};

TEST_F(PhonesOnTheBoard, ListenOnlyWhileOnAndComeBackAfterAKill)
{
    open();
    EXPECT_FALSE(toggle().isChecked());
    EXPECT_TRUE(address().isEmpty());
    EXPECT_FALSE(QFile::exists(keptPath()));

    toggle().click();
    const QUrl first = address();
    ASSERT_EQ(first.host(), QStringLiteral("127.0.0.1"));
    const QString secret = first.path().section(QLatin1Char('/'), 1, 1);
    EXPECT_EQ(secret.size(), 32);
    EXPECT_TRUE(listening(quint16(first.port())));
    // Kept for the owner's eyes only.
    EXPECT_EQ(std::filesystem::status(keptPath().toStdString()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    QTest::keyClick(window.get(), Qt::Key_Space);
    ASSERT_EQ(window->session().game().draws().size(), 1u);
    // The journal is named with the address once it is made.
    EXPECT_TRUE(kept().contains(QFileInfo(window->session().journalPath()).fileName().toUtf8()));

    killAndResume();
    ASSERT_EQ(window->session().game().draws().size(), 1u);
    EXPECT_TRUE(toggle().isChecked());
    EXPECT_EQ(address(), first);
    EXPECT_TRUE(listening(quint16(first.port())));

    // Its port taken meanwhile: the same secret on another port, shown.
    QTcpServer squatter;
    killAndResume([&] { ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, quint16(first.port()))); });
    const QUrl moved = address();
    EXPECT_NE(moved.port(), first.port());
    EXPECT_EQ(moved.path(), first.path());
    EXPECT_TRUE(listening(quint16(moved.port())));

    // Off: nothing listens and nothing is kept.
    toggle().click();
    EXPECT_FALSE(listening(quint16(moved.port())));
    EXPECT_FALSE(QFile::exists(keptPath()));
    // On again, then the board closed as usual: nothing is kept either.
    toggle().click();
    EXPECT_TRUE(QFile::exists(keptPath()));
    window.reset();
    EXPECT_FALSE(QFile::exists(keptPath()));
}

// What is kept for another game, or damaged, starts nothing and is removed.
TEST_F(PhonesOnTheBoard, KeptAddressOfAnotherGameStartsNothing)
{
    open();
    toggle().click();
    QTest::keyClick(window.get(), Qt::Key_Space);
    const quint16 port = quint16(address().port());
    QByteArray other = kept();
    other.replace("partita-", "partita-0");
    killAndResume([&] {
        QFile file(keptPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(other); // its checksum no longer matches either
    });
    EXPECT_FALSE(toggle().isChecked());
    EXPECT_FALSE(listening(port));
    EXPECT_FALSE(QFile::exists(keptPath()));
}

// The cards assigned to names are kept with the address each time they
// change: a board killed and resumed gives them again; closed as usual, the
// address goes but the names stay for the same game when it is resumed,
// and a new game does without them.
TEST_F(PhonesOnTheBoard, CardsAssignedToANameComeBackWithTheirGame)
{
    open();
    toggle().click();
    assign(QStringLiteral("Nonna Pina"), QStringLiteral("3, 4"));
    QTest::keyClick(window.get(), Qt::Key_Space);
    assign(QStringLiteral("Gino"), QStringLiteral("7"));
    ASSERT_TRUE(platform.messages.empty());
    const QString shown = assignedShown();
    ASSERT_TRUE(shown.contains(QStringLiteral("gino: 7")));
    const QByteArray secret = address().path().section(QLatin1Char('/'), 1, 1).toLatin1();

    killAndResume();
    ASSERT_TRUE(toggle().isChecked());
    EXPECT_EQ(assignedShown().toStdString(), shown.toStdString());
    QString cards = cardsByName(QStringLiteral("nonna pina"));
    EXPECT_TRUE(cards.contains(QStringLiteral("\"serie\":3,"))
                && cards.contains(QStringLiteral("\"serie\":4,")))
        << cards.toStdString();
    EXPECT_TRUE(cardsByName(QStringLiteral("GINO")).contains(QStringLiteral("\"serie\":7,")));

    // Closed as usual: the secret is no longer kept, the names are.
    window.reset();
    ASSERT_TRUE(QFile::exists(keptPath()));
    EXPECT_FALSE(kept().contains(secret));
    EXPECT_EQ(std::filesystem::status(keptPath().toStdString()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    platform.yesNoAnswers = {true};
    open();
    ASSERT_EQ(window->session().game().draws().size(), 1u);
    EXPECT_FALSE(toggle().isChecked()); // nothing listens before the host says so
    toggle().click();
    EXPECT_NE(address().path().toLatin1(), '/' + secret + '/');
    EXPECT_EQ(assignedShown().toStdString(), shown.toStdString());
    cards = cardsByName(QStringLiteral("Nonna Pina"));
    EXPECT_TRUE(cards.contains(QStringLiteral("\"serie\":3,"))) << cards.toStdString();
    // Turned off, the address goes and the names stay.
    toggle().click();
    EXPECT_FALSE(kept().isEmpty());
    EXPECT_FALSE(kept().contains("telefoni;"));

    // A new game instead: what was kept for the old one is taken away.
    window.reset();
    platform.yesNoAnswers = {false};
    open();
    QTest::keyClick(window.get(), Qt::Key_Space);
    ASSERT_EQ(window->session().game().draws().size(), 1u);
    EXPECT_FALSE(QFile::exists(keptPath()));
    toggle().click();
    EXPECT_TRUE(cardsByName(QStringLiteral("gino")).contains(QStringLiteral("Nessuna cartella assegnata")));
}

// Names that cannot be kept are still assigned, and the host is told that
// they would not outlive the program.
TEST_F(PhonesOnTheBoard, NamesThatCannotBeKeptAreToldToTheHost)
{
    open();
    toggle().click();
    // The new file cannot be made where it is written first.
    ASSERT_TRUE(QDir().mkpath(keptPath() + QStringLiteral(".nuovo/dentro")));
    assign(QStringLiteral("Gino"), QStringLiteral("7"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.startsWith(
        QStringLiteral("Le cartelle sono assegnate, ma non è stato possibile salvarle")));
    EXPECT_TRUE(cardsByName(QStringLiteral("gino")).contains(QStringLiteral("\"serie\":7,")));
}

// "Assegna cartelle…": the host gives cards of the register to a name, and
// a phone that gives that name receives them; a card not in play is refused.
TEST_F(PhonesOnTheBoard, CardsAssignedToANameReachThatPhone)
{
    open();
    toggle().click();
    auto *assign = window->findChild<QPushButton *>(QStringLiteral("cmdAssegna"));
    ASSERT_NE(assign, nullptr);
    platform.inputAnswers = {QStringLiteral("Nonna Pina"), QStringLiteral("3, 4")};
    assign->click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("lblAssegnate"))
                    ->text()
                    .contains(QStringLiteral("nonna pina: 3, 4")));
    platform.inputAnswers = {QStringLiteral("Gino"), QStringLiteral("999")};
    assign->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("Cartella 999 non è in gioco"));

    QWebSocket phone;
    QStringList heard;
    QObject::connect(&phone, &QWebSocket::textMessageReceived, [&](const QString &text) { heard << text; });
    QUrl url = address();
    url.setScheme(QStringLiteral("ws"));
    url.setPath(url.path() + QStringLiteral("ws/"));
    phone.open(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.state() == QAbstractSocket::ConnectedState; }, 5000));
    phone.sendTextMessage(QStringLiteral("nome  NONNA pina"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() >= 2; }, 5000)); // the state, then the cards
    EXPECT_TRUE(heard[1].contains(QStringLiteral("\"serie\":3,")));
    EXPECT_TRUE(heard[1].contains(QStringLiteral("\"serie\":4,")));
}

// The phones' library missing (a broken installation): the host is told why
// in Italian, the button stays off, nothing is kept, and the board plays on.
TEST_F(PhonesOnTheBoard, AMissingLibraryIsToldAndLeavesThePhonesOff)
{
    QWidget board;
    auto *buttons = new QHBoxLayout(&board);
    GameSession session(folder.journals);
    const std::unique_ptr<Phones> phones
        = makePhones(platform, board, *buttons, session, folder.journals, "tombola_nessuna");
    ASSERT_NE(phones, nullptr);
    auto *button = board.findChild<QPushButton *>(QStringLiteral("cmdTelefoni"));
    ASSERT_NE(button, nullptr);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        button->click();
        ASSERT_EQ(platform.messages.size(), std::size_t(attempt));
        EXPECT_EQ(platform.messages.back().title, QStringLiteral("Giocatori sui telefoni"));
        EXPECT_TRUE(platform.messages.back().text.startsWith(
            QStringLiteral("I giocatori sui telefoni non sono disponibili: la libreria "
                           "libtombola_nessuna.so del programma non si carica")))
            << platform.messages.back().text.toStdString();
        EXPECT_FALSE(button->isChecked());
    }
    phones->gameChanged();
    EXPECT_FALSE(QFile::exists(keptPath()));
    EXPECT_FALSE(board.findChild<QWidget *>(QStringLiteral("frmTelefoni"))->isVisible());
}

} // namespace
} // namespace tombola::board
