// SPDX-License-Identifier: GPL-3.0-or-later
// The board window with scripted dialogs, a seeded draw and a recording
// voice: what the host does and what the board shows and keeps.
#include "board/announcement.h"
#include "board/boardview.h"
#include "board/cardcheck.h"
#include "board/optionswindow.h"
#include "board/record.h"
#include "board/resumechooser.h"
#include "board/runchooser.h"
#include "board/session.h"
#include "board/summarywindow.h"
#include "board/tabellone.h"
#include "board/texts.h"

#include "board/board_fixture.h"
#include "board/fake_voice.h"
#include "board/seeded_source.h"
#include "game/appendfile.h"
#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"
#include "support/read_only_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace tombola::board {
namespace {

using test::cardOf;

// Two crafted cards and what the host marks to win each prize in turn:
// 12 gives both cards their ambo on row 1, 23 card 7 its terno, 34 its
// quaterna, and 31 32 33 35 fill the first row of block 3 for the cinquina.
const std::vector<game::Card> kCraftedCards = {
    cardOf(7, {{1, 12, 23, 34, 45}, {6, 17, 28, 39, 50}, {9, 60, 71, 82, 55}}),
    cardOf(9, {{1, 12, 27, 38, 49}, {2, 13, 24, 35, 46}, {70, 81, 63, 54, 5}}),
};

// Every text of a board's own window fits its control, in the font the
// board's size gives, and the window fits on the board.
void expectTextsFit(QWidget &dialog, QSize board)
{
    EXPECT_EQ(dialog.font().pixelSize(), board.height() / 60) << dialog.objectName().toStdString();
    EXPECT_LE(dialog.frameGeometry().width(), board.width());
    EXPECT_LE(dialog.frameGeometry().height(), board.height());
    int checked = 0;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        ++checked;
        if (label->wordWrap())
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        else
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        ++checked;
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        EXPECT_LE(button->sizeHint().height(), button->height()) << button->text().toStdString();
    }
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        ++checked;
        EXPECT_LE(QFontMetricsF(group->font()).horizontalAdvance(group->title()), group->width());
    }
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        EXPECT_GE(edit->height(), QFontMetricsF(edit->font()).height());
    EXPECT_GT(checked, 2);
}

class BoardWindow : public ::testing::Test
{
protected:
    testing::BoardFolder folder;
    testing::FakePlatform platform;
    testing::FakeVoice voice;
    testing::SeededDrawSource source{42};
    std::unique_ptr<Tabellone> window;

    Tabellone &open(QSize size = QSize(1280, 800))
    {
        window = std::make_unique<Tabellone>(platform, voice, source,
                                             BoardFolders{folder.registers, folder.journals});
        window->resize(size);
        window->show();
        // begin() runs from the event loop just after the first show.
        QApplication::processEvents();
        return *window;
    }
    void reopen()
    {
        window.reset();
        open();
    }

    const game::Game &game() const { return window->session().game(); }
    BoardView &view() const { return *window->findChild<BoardView *>(); }
    QPushButton &button(const char *name) const
    {
        return *window->findChild<QPushButton *>(QLatin1String(name));
    }
    void key(int key) { QTest::keyClick(&view(), Qt::Key(key)); }
    void type(const QString &digits)
    {
        QTest::keyClicks(&view(), digits);
        key(Qt::Key_Return);
    }
    void clickNumber(int number)
    {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, view().layout().cells[number].center().toPoint());
    }
    void useCrafted() { testing::writeRegister(folder.registers + "/run.csv", kCraftedCards); }
    // The prize waiting, if any, confirmed on its button.
    void confirmWaiting()
    {
        if (button("cmdConferma").isEnabled())
            button("cmdConferma").click();
    }
};

TEST_F(BoardWindow, DrawsWithTheKeysAndTheButtonAndMarksByClickOrDigits)
{
    testing::writeRegister(folder.registers + "/run.csv", test::printedCards(13, 5));
    open();
    EXPECT_EQ(voice.prepared, 1);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Tabellone della tombola — Estratti: 0 su 90 — Si gioca per: l'ambo"));
    EXPECT_TRUE(view().picture().registerInfo.contains(QStringLiteral("78 cartelle")));

    // Every prize that comes is confirmed at once.
    key(Qt::Key_Space);
    ASSERT_EQ(game().draws().size(), 1u);
    confirmWaiting();
    key(Qt::Key_Return);
    confirmWaiting();
    button("cmdEstrai").click();
    ASSERT_EQ(game().draws().size(), 3u);
    const int last = game().draws().back();
    EXPECT_EQ(view().picture().last, last);
    EXPECT_EQ(view().picture().drawnCount, QStringLiteral("Estratti: 3 su 90"));
    EXPECT_EQ(view().picture().previous, (std::vector<int>{game().draws()[1], game().draws()[0]}));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Ultimo: %1").arg(last)));

    const auto undrawn = [this](int from) {
        while (game().isDrawn(from))
            ++from;
        return from;
    };
    confirmWaiting();
    const int clicked = undrawn(40);
    clickNumber(clicked);
    EXPECT_EQ(game().draws().back(), clicked);
    confirmWaiting();
    const int typed = undrawn(61);
    QTest::keyClicks(&view(), QString::number(typed));
    EXPECT_EQ(view().picture().typed, QStringLiteral("Segna: %1").arg(typed));
    key(Qt::Key_Return);
    EXPECT_EQ(game().draws().back(), typed);
    EXPECT_EQ(view().picture().typed, QString());
    // Backspace and Escape take back what was typed.
    QTest::keyClicks(&view(), QStringLiteral("12"));
    key(Qt::Key_Backspace);
    key(Qt::Key_Escape);
    EXPECT_EQ(view().picture().typed, QString());
    EXPECT_EQ(game().draws().size(), 5u);
}

TEST_F(BoardWindow, ANumberAlreadyDrawnOrOffTheBoardIsRefused)
{
    open();
    type(QStringLiteral("47"));
    ASSERT_EQ(game().draws(), std::vector<int>{47});
    const QString title = window->windowTitle();
    type(QStringLiteral("47"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Il 47 è già estratto."));
    clickNumber(47);
    type(QStringLiteral("95"));
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Il numero 95 non è sul tabellone")));
    type(QStringLiteral("0"));
    EXPECT_EQ(game().draws(), std::vector<int>{47});
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(platform.beeps, 4);
    // A third digit makes no number: what was typed is refused whole.
    type(QStringLiteral("478"));
    EXPECT_EQ(game().draws(), std::vector<int>{47});
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Il numero 478 non è sul tabellone")));
    type(QStringLiteral("8"));
    EXPECT_EQ(game().draws(), (std::vector<int>{47, 8}));
    type(QStringLiteral("8"));
    EXPECT_EQ(window->statusText(), QStringLiteral("L'8 è già estratto."));
}

// What the host types at the board, key by key: ' ' is Space, '\n' Enter,
// '\b' Backspace, '\x1b' Escape. Only one or two digits for a number 1..90
// are marked; anything else is refused with the text as typed; with
// something typed, Space and Enter finish the typing and never draw.
TEST_F(BoardWindow, TypedNumbersAreOnlyOneToNinetyAndTheKeysThatFinishThemNeverDraw)
{
    const QString offBoard = QStringLiteral(" non è sul tabellone: i numeri vanno da 1 a 90.");
    struct Case
    {
        const char *keys;
        int marked; // 0: nothing drawn
        QString status; // empty: as it was
    };
    const Case cases[] = {
        {"9 ", 9, QStringLiteral("Estratto il 9.")},
        {"12\n", 12, QStringLiteral("Estratto il 12.")},
        {"-1\n", 0, QStringLiteral("Il numero -1") + offBoard},
        {"123\n", 0, QStringLiteral("Il numero 123") + offBoard},
        {"100 ", 0, QStringLiteral("Il numero 100") + offBoard},
        {"+5\n", 0, QStringLiteral("Il numero +5") + offBoard},
        {"4.5\n", 0, QStringLiteral("Il numero 4.5") + offBoard},
        {"0\n", 0, QStringLiteral("Il numero 0") + offBoard},
        {"91 ", 0, QStringLiteral("Il numero 91") + offBoard},
        {"07\n", 7, QStringLiteral("Estratto il 7.")},
        {"90 ", 90, QStringLiteral("Estratto il 90.")},
        {"34\b\n", 3, QStringLiteral("Estratto il 3.")},
        {"56\x1b", 0, {}},
        {"9 ", 0, QStringLiteral("Il 9 è già estratto.")},
    };
    open();
    // No blocks in play and no register: no prize comes between the draws.
    window->findChild<QMenu *>()->actions()[0]->setChecked(false);
    int beeps = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QByteArray(c.keys).toPercentEncoding().toStdString());
        const std::vector<int> before = game().draws();
        const QString status = window->statusText();
        for (const char *k = c.keys; *k; ++k) {
            switch (*k) {
            case ' ': key(Qt::Key_Space); break;
            case '\n': key(Qt::Key_Return); break;
            case '\b': key(Qt::Key_Backspace); break;
            case '\x1b': key(Qt::Key_Escape); break;
            default: QTest::keyClicks(&view(), QString(QLatin1Char(*k)));
            }
        }
        std::vector<int> expected = before;
        if (c.marked > 0)
            expected.push_back(c.marked);
        EXPECT_EQ(game().draws(), expected);
        EXPECT_EQ(window->statusText(), c.status.isEmpty() ? status : c.status);
        EXPECT_EQ(view().picture().typed, QString());
        if (c.marked == 0 && !c.status.isEmpty())
            ++beeps;
        EXPECT_EQ(platform.beeps, beeps);
    }
}

TEST_F(BoardWindow, UndoAsksFirstAndPutsTheBoardBack)
{
    open();
    type(QStringLiteral("8"));
    type(QStringLiteral("47"));
    // Answers are used in order: the No leaves both numbers in place, and the Yes takes back 47,
    // the later one.
    platform.yesNoAnswers = {false, true};
    button("cmdAnnulla").click();
    EXPECT_EQ(game().draws(), (std::vector<int>{8, 47}));
    button("cmdAnnulla").click();
    ASSERT_EQ(platform.questions.size(), 2u);
    EXPECT_EQ(platform.questions[1].text, QStringLiteral("Annullare l'estrazione del 47?"));
    EXPECT_EQ(game().draws(), std::vector<int>{8});
    EXPECT_EQ(view().picture().last, 8);
    EXPECT_FALSE(view().picture().drawn[47]);
    EXPECT_EQ(window->statusText(), QStringLiteral("Annullata l'estrazione del 47."));
    // The journal agrees: a restart finds 8 alone.
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    EXPECT_EQ(found->game->draws(), std::vector<int>{8});
}

TEST_F(BoardWindow, PrizesAreShownAndConfirmedOneAfterTheOther)
{
    useCrafted();
    open();
    for (const int n : {1, 12})
        type(QString::number(n));
    // No question: the ambo waits on the board, for its button or its key.
    EXPECT_TRUE(platform.questions.empty());
    const QString prompt = QStringLiteral("Estratto il 12. Confermare l'ambo e giocare per il terno? "
                                          "«Conferma premio» o il tasto C; «Annulla l'ultimo» se non va.");
    EXPECT_EQ(window->statusText(), prompt);
    EXPECT_EQ(view().picture().winners, QStringLiteral("Ambo! Cartella 7, riga 1 — Cartella 9, riga 1"));
    EXPECT_TRUE(
        window->windowTitle().endsWith(QStringLiteral("Ambo! Cartella 7, riga 1 — Cartella 9, riga 1")));
    EXPECT_TRUE(button("cmdConferma").isEnabled());
    // Drawing again, by a key or the button, neither draws nor confirms.
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    button("cmdEstrai").click();
    EXPECT_EQ(game().draws().size(), 2u);
    EXPECT_TRUE(game().awarded().empty());
    EXPECT_TRUE(button("cmdConferma").isEnabled());
    EXPECT_EQ(platform.beeps, 3);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Confermare l'ambo e giocare per il terno?")));
    // The key C confirms once the lock-out after the winning draw is over.
    window->setConfirmLockout(std::chrono::milliseconds(0));
    key(Qt::Key_C);
    EXPECT_EQ(view().picture().playingFor, QStringLiteral("Si gioca per: il terno"));
    EXPECT_FALSE(button("cmdConferma").isEnabled());
    EXPECT_EQ(window->statusText(), QStringLiteral("Premio confermato. Si gioca per: il terno."));

    type(QStringLiteral("23"));
    EXPECT_EQ(view().picture().winners, QStringLiteral("Terno! Cartella 7, riga 1"));
    key(Qt::Key_C);
    type(QStringLiteral("34"));
    EXPECT_EQ(view().picture().winners, QStringLiteral("Quaterna! Cartella 7, riga 1"));
    key(Qt::Key_C);
    for (const int n : {31, 32, 33})
        type(QString::number(n));
    EXPECT_EQ(game().awarded().size(), 3u);
    EXPECT_EQ(view().picture().playingFor, QStringLiteral("Si gioca per: la cinquina"));
    // The "Conferma premio" button confirms as well as the key does.
    type(QStringLiteral("35"));
    EXPECT_EQ(view().picture().winners, QStringLiteral("Cinquina! Tabellone, blocco 3, riga 1"));
    EXPECT_TRUE(view().picture().winningBlocks[3]);
    button("cmdConferma").click();
    EXPECT_EQ(view().picture().playingFor, QStringLiteral("Si gioca per: la tombola"));
    ASSERT_EQ(game().awarded().size(), 4u);
    EXPECT_EQ(game().awarded()[3].winners, (std::vector<game::Winner>{{game::Winner::Kind::Block, 3, 1}}));

    // The check of card 7 shows its rows and what it won.
    platform.inputAnswers = {QStringLiteral(" 7 ")};
    button("cmdControlla").click();
    auto *check = window->findChild<CardCheckWindow *>();
    ASSERT_TRUE(check && check->isVisible());
    EXPECT_EQ(check->findChild<QLabel *>(QStringLiteral("lblCartella"))->text(),
              QStringLiteral("Cartella 7: 4 numeri su 15 estratti"));
    EXPECT_EQ(check->findChild<QLabel *>(QStringLiteral("lblRighe"))->text(),
              QStringLiteral("Riga 1: 4 su 5 — quaterna\nRiga 2: 0 su 5\nRiga 3: 0 su 5\n"
                             "Ha vinto: l'ambo (riga 1), il terno (riga 1), la quaterna (riga 1)"));
    platform.inputAnswers = {QStringLiteral("8"), QStringLiteral("sette")};
    button("cmdControlla").click();
    button("cmdControlla").click();
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text,
              QStringLiteral("La cartella «8» non è nel registro: le cartelle in gioco sono 2."));
    EXPECT_EQ(platform.messages[1].text,
              QStringLiteral("La cartella «sette» non è nel registro: le cartelle in gioco sono 2."));
}

// A card not in play but held by another run of the folder: the check
// names that run (when, which register, its cards), newest first, so the
// host knows the card was printed and where; a card in no register keeps
// the plain answer.
TEST_F(BoardWindow, CheckingACardOfAnotherRunNamesTheRun)
{
    testing::writeRegister(folder.registers + "/registro-vecchio.csv", test::printedCards(4, 3, 30),
                           "2026-12-17 20:00:00");
    QThread::msleep(20);
    testing::writeRegister(folder.registers + "/registro-altro.csv", test::printedCards(4, 8, 25),
                           "2026-12-18 20:15:00");
    QThread::msleep(20);
    useCrafted();
    open();
    ASSERT_EQ(window->session().cards().files.size(), 1);

    platform.inputAnswers
        = {QStringLiteral("31"), QStringLiteral("26"), QStringLiteral("900"), QStringLiteral("7")};
    for (int i = 0; i < 3; ++i)
        button("cmdControlla").click();
    ASSERT_EQ(platform.messages.size(), 3u);
    // Both runs hold 31: the newer is named.
    EXPECT_EQ(platform.messages[0].text,
              QStringLiteral("La cartella 31 non è in gioco: è nella stampa del 2026-12-18 20:15:00 "
                             "(registro «registro-altro.csv»), 24 cartelle: 25-48, che questa partita "
                             "non gioca (le cartelle in gioco sono 2). Per giocarla, sceglietela con "
                             "«Apri registro…» per una nuova partita."));
    EXPECT_TRUE(platform.messages[1].text.contains(QStringLiteral("registro-altro.csv")));
    EXPECT_EQ(platform.messages[2].text,
              QStringLiteral("La cartella «900» non è nel registro: le cartelle in gioco sono 2."));
    // A card in play is checked as ever, though other runs hold its serial.
    button("cmdControlla").click();
    EXPECT_EQ(platform.messages.size(), 3u);
    EXPECT_TRUE(window->findChild<CardCheckWindow *>()->isVisible());
}

// Right after a winning draw no key confirms: not the Enter or Space of
// a host drawing fast, not C itself until the lock-out is over.
// The prize a draw wins is announced over the board's side, for the whole
// room, clear of the numbers, at a television's size and at 4K; the host
// confirms it there.
TEST_F(BoardWindow, APrizeIsAnnouncedOnTheBoardAndConfirmedThere)
{
    useCrafted();
    open();
    auto &panel = *window->findChild<AnnouncementPanel *>();
    EXPECT_FALSE(panel.isVisible());
    for (const int n : {1, 12})
        type(QString::number(n));
    ASSERT_TRUE(panel.isVisible());
    ASSERT_TRUE(panel.announcement());
    EXPECT_EQ(panel.announcement()->headline, QStringLiteral("AMBO!"));
    EXPECT_EQ(panel.announcement()->winners.size(), 2);
    // No question over the numbers.
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_TRUE(platform.messages.empty());
    auto &confirm = button("cmdConfermaAnnuncio");
    auto &setAside = button("cmdNessunoReclama");
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        window->resize(size);
        QApplication::processEvents();
        ASSERT_EQ(window->size(), size);
        EXPECT_TRUE(view().rect().contains(panel.geometry()));
        EXPECT_GT(panel.geometry().left(), view().layout().cells[90].right());
        for (QPushButton *b : {&confirm, &setAside}) {
            EXPECT_TRUE(b->isVisible());
            EXPECT_TRUE(panel.rect().contains(b->geometry()));
            EXPECT_LE(QFontMetricsF(b->font()).horizontalAdvance(b->text()), b->width());
        }
        EXPECT_TRUE(panel.rect().contains(panel.layout().winners.toAlignedRect()));
        // The headline grows with the board.
        EXPECT_GE(QFontMetricsF(panel.layout().headlineFont).capHeight(), size.height() / 20.0);
    }
    confirm.click();
    EXPECT_EQ(game().awarded().size(), 1u);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(window->statusText(), QStringLiteral("Premio confermato. Si gioca per: il terno."));
    // The next prize is announced again, and C confirms it as before.
    type(QStringLiteral("23"));
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.announcement()->headline, QStringLiteral("TERNO!"));
}

// The prizes won stay in sight in the game's record: prize, winners, the
// number and its place in the draw, all of it inside the strip.
TEST_F(BoardWindow, TheRecordListsThePrizesWon)
{
    useCrafted();
    open();
    auto &record = *window->findChild<RecordStrip *>();
    EXPECT_FALSE(record.isVisible());
    for (const int n : {1, 12, 23, 34, 31, 32, 33, 35}) {
        type(QString::number(n));
        confirmWaiting();
    }
    ASSERT_EQ(game().awarded().size(), 4u);
    ASSERT_TRUE(record.isVisible());
    ASSERT_EQ(record.entries().size(), 4);
    auto unbroken = [](QString text) { return text.replace(QLatin1Char(' '), QChar(QChar::Nbsp)); };
    EXPECT_EQ(record.entries()[0],
              QStringLiteral("Ambo: ") + unbroken(QStringLiteral("Cartella 7, riga 1")) + QStringLiteral(", ")
                  + unbroken(QStringLiteral("Cartella 9, riga 1")) + QStringLiteral(" — il 12, 2° estratto"));
    EXPECT_EQ(record.entries()[3],
              QStringLiteral("Cinquina: ") + unbroken(QStringLiteral("Tabellone, blocco 3, riga 1"))
                  + QStringLiteral(" — il 35, 8° estratto"));
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        window->resize(size);
        QApplication::processEvents();
        EXPECT_TRUE(window->rect().contains(record.geometry()));
        const QFont font = record.fittedFont();
        EXPECT_GE(font.pixelSize(), size.height() / 60);
        const QRectF needed = QFontMetricsF(font).boundingRect(
            QRectF(record.rect()), Qt::TextWordWrap | Qt::AlignLeft, record.text());
        EXPECT_LE(needed.height(), record.height());
    }
    // Undone, a prize leaves the record.
    platform.yesNoAnswers = {true};
    button("cmdAnnulla").click();
    EXPECT_EQ(record.entries().size(), 3);
}

// "Opzioni" sets the prize money and the house rule: what cannot be taken
// is said in the window, which stays open; once taken they play from this
// game, go into its journal, show on the board with the prize and are kept
// for the board's next start.
TEST_F(BoardWindow, TheOptionsWindowSetsTheMoneyAndTheRuleAndKeepsThem)
{
    useCrafted();
    open();
    window->findChild<QAction *>(QStringLiteral("mnuMontepremi"))->trigger();
    auto *options = window->findChild<OptionsWindow *>();
    ASSERT_TRUE(options);
    ASSERT_TRUE(options->isVisible());
    auto field = [&options](const char *name) -> QLineEdit & {
        return *options->findChild<QLineEdit *>(QLatin1String(name));
    };
    auto ok = [&options] { options->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click(); };
    options->findChild<QGroupBox *>(QStringLiteral("grpMontepremi"))->setChecked(true);
    options->findChild<QCheckBox *>(QStringLiteral("chkRigaUnaVolta"))->setChecked(true);
    struct Refused
    {
        const char *field;
        QString typed;
        QString problem;
    };
    const Refused refused[] = {
        {"txtPrezzo", QStringLiteral("1,5x"),
         QStringLiteral(
             "Il prezzo della cartella «1,5x» non è un importo in euro: scrivetelo per esempio come "
             "1,50.")},
        {"txtPrezzo", QStringLiteral("0"),
         QStringLiteral("Il prezzo della cartella dev'essere tra 0,01 € e 1.000,00 €.")},
        {"txtVendute", QStringLiteral("3"),
         QStringLiteral("Le cartelle vendute (3) sono più di quelle in gioco (2).")},
        {"txtBlocchiVenduti", QStringLiteral("7"),
         QStringLiteral("I blocchi del tabellone venduti «7» non sono un numero da 0 a 6.")},
        {"txtQuota_0", QStringLiteral("6"),
         QStringLiteral("Le quote dei premi devono fare in tutto 100%, ora fanno 101%.")},
        {"txtQuota_3", QStringLiteral("molto"),
         QStringLiteral("La quota «molto» del premio Cinquina non è un numero da 0 a 100.")},
    };
    const QString kept[]
        = {QStringLiteral("1,30"), QString(), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("25")};
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(refused[i].field);
        const QString before = i == 0 || i == 1 ? kept[0] : kept[std::min<std::size_t>(i - 1, 4)];
        field(refused[i].field).setText(refused[i].typed);
        ok();
        EXPECT_TRUE(options->isVisible());
        EXPECT_EQ(options->problem(), refused[i].problem);
        field(refused[i].field).setText(before);
    }
    field("txtPrezzo").setText(QStringLiteral("1,30"));
    field("txtVendute").clear();
    field("txtBlocchiVenduti").setText(QStringLiteral("1"));
    ok();
    EXPECT_EQ(options->result(), QDialog::Accepted) << options->problem().toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Two cards in play, one block sold at 1,30 € each: a pot of 3,90 €,
    // and only block 1 plays.
    const game::MoneySettings money{130, 2, 1, {5, 10, 20, 25, 40}, std::nullopt};
    EXPECT_EQ(window->session().money(), money);
    EXPECT_TRUE(game().options().rowWinsOnce);
    EXPECT_EQ(game().options().blocksInPlay, 1);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Si gioca per: l'ambo — 0,19 €")));
    for (const int n : {1, 12})
        type(QString::number(n));
    auto &panel = *window->findChild<AnnouncementPanel *>();
    ASSERT_TRUE(panel.announcement());
    EXPECT_EQ(panel.announcement()->amount, QStringLiteral("0,19 €: 0,09 € a testa, 0,10 € al primo"));
    EXPECT_TRUE(panel.rect().contains(panel.layout().amount.toAlignedRect()));
    button("cmdConfermaAnnuncio").click();
    ASSERT_EQ(folder.journalFiles().size(), 1);
    QFile journal(QDir(folder.journals).filePath(folder.journalFiles().constFirst()));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray first = journal.readLine();
    for (const char *field : {";regola-riga-una-volta=1;", ";regola-blocchi-in-gioco=1;",
                              ";prezzo=130;vendute=2;", ";blocchi-venduti=1;quote=5,10,20,25,40;"})
        EXPECT_TRUE(first.contains(field)) << field << " in " << first.toStdString();

    // Changed while the game is under way: they wait for the next game.
    window->findChild<QAction *>(QStringLiteral("mnuMontepremi"))->trigger();
    options = window->findChild<OptionsWindow *>();
    ASSERT_TRUE(options);
    field("txtPrezzo").setText(QStringLiteral("2"));
    ok();
    EXPECT_EQ(window->session().money(), money);
    EXPECT_EQ(
        window->statusText(),
        QStringLiteral("La partita in corso resta com'è cominciata: le opzioni valgono dalla prossima."));

    // The next start of the board, declining the game left, plays with them.
    platform.yesNoAnswers = {false};
    reopen();
    game::MoneySettings next = money;
    next.priceCents = 200;
    EXPECT_EQ(window->session().money(), next);
    EXPECT_TRUE(game().options().rowWinsOnce);
}

// A whole game played as a host would, with money, every prize confirmed
// on the announcement's button: the record then lists every prize with its
// amount inside its strip, and the board offers the summary, which names
// every prize, winner and amount, and is saved as PDF through the platform.
TEST_F(BoardWindow, AWholeGameEndsWithItsRecordAndItsSummary)
{
    useCrafted();
    open();
    window->findChild<QAction *>(QStringLiteral("mnuMontepremi"))->trigger();
    auto *options = window->findChild<OptionsWindow *>();
    ASSERT_TRUE(options);
    options->findChild<QGroupBox *>(QStringLiteral("grpMontepremi"))->setChecked(true);
    options->findChild<QLineEdit *>(QStringLiteral("txtPrezzo"))->setText(QStringLiteral("2"));
    options->findChild<QLineEdit *>(QStringLiteral("txtBlocchiVenduti"))->setText(QStringLiteral("6"));
    options->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    ASSERT_TRUE(window->session().money());
    EXPECT_EQ(window->session().money()->priceCents, 200);

    auto &panel = *window->findChild<AnnouncementPanel *>();
    for (int i = 0; i < 200 && !game().finished(); ++i) {
        if (panel.isVisible())
            button("cmdConfermaAnnuncio").click();
        else
            key(Qt::Key_Space);
    }
    ASSERT_TRUE(game().finished());
    ASSERT_EQ(game().awarded().size(), 5u);
    EXPECT_FALSE(button("cmdEstrai").isEnabled());

    auto &record = *window->findChild<RecordStrip *>();
    ASSERT_EQ(record.entries().size(), 5);
    const QString names[]
        = {QStringLiteral("Ambo: "), QStringLiteral("Terno: "), QStringLiteral("Quaterna: "),
           QStringLiteral("Cinquina: "), QStringLiteral("Tombola: ")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(record.entries()[i].startsWith(names[i])) << record.entries()[i].toStdString();
        EXPECT_TRUE(record.entries()[i].contains(QStringLiteral(" €"))) << record.entries()[i].toStdString();
    }
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        window->resize(size);
        QApplication::processEvents();
        EXPECT_TRUE(window->rect().contains(record.geometry()));
        const QRectF box
            = QRectF(record.rect()).adjusted(record.height() * 0.2, 2, -record.height() * 0.2, -2);
        const QRectF needed
            = QFontMetricsF(record.fittedFont())
                  .boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, record.text());
        EXPECT_LE(needed.height(), box.height());
        EXPECT_LE(needed.width(), box.width());
    }

    // The board offers the summary as the game ends.
    QApplication::processEvents();
    auto *summary = window->findChild<SummaryWindow *>();
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(button("cmdRiepilogo").isEnabled());
    QStringList texts;
    for (const SummaryLine &line : summary->lines())
        texts.append(line.text);
    const QString all = texts.join(QLatin1Char('\n'));
    const game::Payout paid = game::payout(*window->session().money(), game().options(), game().awarded());
    EXPECT_TRUE(all.contains(QStringLiteral("Montepremi: 16,00 €")));
    for (const game::AwardedPrize &prize : game().awarded()) {
        const auto &part = paid.prizes[static_cast<std::size_t>(prize.prize)];
        QString title = names[static_cast<int>(prize.prize)];
        title.chop(2);
        EXPECT_TRUE(
            all.contains(QStringLiteral("%1 — %2, %3° estratto — %4")
                             .arg(title, numberWithArticle(game().draws()[std::size_t(prize.draw - 1)]))
                             .arg(prize.draw)
                             .arg(amountText(part.amountCents))))
            << title.toStdString();
        for (std::size_t w = 0; w < prize.winners.size(); ++w)
            EXPECT_TRUE(all.contains(winnerText(prize.winners[w]) + QStringLiteral(" — ")
                                     + amountText(part.perWinnerCents[w])));
    }

    platform.documentAnswers = {true};
    summary->findChild<QPushButton *>(QStringLiteral("cmdSalvaPdf"))->click();
    ASSERT_EQ(platform.documents.size(), 1u);
    EXPECT_EQ(platform.documents[0].target, DocumentTarget::PdfFile);
    EXPECT_TRUE(platform.documents[0].suggestedFile.startsWith(QStringLiteral("riepilogo-")));
    ASSERT_FALSE(platform.documents[0].pages.empty());
    const QImage &page = platform.documents[0].pages[0];
    bool inked = false;
    for (int y = 0; y < page.height() && !inked; y += 2)
        for (int x = 0; x < page.width() && !inked; x += 2)
            inked = page.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(inked);
    EXPECT_EQ(summary->outcome(), QStringLiteral("Riepilogo salvato nel file PDF."));
    // No register is written for it: the cards' printer was not used.
    EXPECT_TRUE(platform.fakePrinter.calls.empty());
}

// A television needs no scaling set: the board's own windows (the list of
// unfinished games, the options, the summary) and its messages take their
// font from the board's size, at 1920x1080 as at 3840x2160, and every text
// in them fits.
TEST_F(BoardWindow, TheBoardsOwnWindowsFollowItsSizeAndTheirTextsFit)
{
    useCrafted();
    const CardSet cards = loadRegisters({folder.registers + "/run.csv"}).set;
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        // Two games stopped half-way, both played on after the newer began:
        // the board lists them as it opens.
        GameSession older(folder.journals);
        older.start(cards, {});
        ASSERT_TRUE(older.draw(80).done());
        QThread::msleep(20);
        GameSession newer(folder.journals);
        newer.start(cards, {});
        ASSERT_TRUE(newer.draw(40).done());
        QThread::msleep(20);
        ASSERT_TRUE(older.draw(41).done());
        bool listed = false;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *chooser = qobject_cast<ResumeChooser *>(top);
                if (!chooser || !chooser->isVisible())
                    continue;
                answer.stop();
                listed = true;
                expectTextsFit(*chooser, size);
                chooser->findChild<QPushButton *>("cmdNuovaPartita")->click();
            }
        });
        answer.start();
        window.reset();
        open(size);
        answer.stop();
        EXPECT_TRUE(listed);
        ASSERT_EQ(window->size(), size);
        EXPECT_EQ(window->property(kDialogPixelSizeProperty).toInt(), size.height() / 60);

        window->findChild<QAction *>(QStringLiteral("mnuMontepremi"))->trigger();
        auto *options = window->findChild<OptionsWindow *>();
        ASSERT_TRUE(options);
        options->findChild<QGroupBox *>(QStringLiteral("grpMontepremi"))->setChecked(true);
        QApplication::processEvents();
        expectTextsFit(*options, size);
        options->findChild<QPushButton *>(QStringLiteral("cmdAnnulla"))->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        window->showSummary();
        auto *summary = window->findChild<SummaryWindow *>();
        ASSERT_TRUE(summary);
        QApplication::processEvents();
        expectTextsFit(*summary, size);
        summary->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// More winners than fit are counted; a click on them lists them all.
TEST_F(BoardWindow, ManyWinnersAreCountedAndListedOnAClick)
{
    testing::writeRegister(folder.registers + "/run.csv", test::printedCards(1000, 5));
    open();
    window->resize(1920, 1080);
    QApplication::processEvents();
    while (game().pendingWinners().empty() && !game().finished())
        button("cmdEstrai").click();
    auto &panel = *window->findChild<AnnouncementPanel *>();
    ASSERT_TRUE(panel.isVisible());
    const int winners = static_cast<int>(game().pendingWinners().size());
    ASSERT_LT(panel.layout().named, winners);
    EXPECT_TRUE(panel.layout().winnersText.endsWith(
        moreWinnersText(winners - panel.layout().named, panel.announcement()->onlyCards)));
    platform.messages.clear();
    // A click beside the winners does nothing; on them, the list.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.layout().headline.center().toPoint());
    EXPECT_TRUE(platform.messages.empty());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.layout().winners.center().toPoint());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text.count(QLatin1Char('\n')), winners + 1);
    EXPECT_TRUE(platform.messages[0].text.startsWith(QStringLiteral("Vincitori: %1\n").arg(winners)));
}

// "Nessuno la reclama": the card is not in the room. The prize stays in
// play for the others, the draw stands, and a resumed game has it so.
TEST_F(BoardWindow, APrizeNoOneClaimsStaysInPlay)
{
    useCrafted();
    open();
    for (const int n : {1, 12})
        type(QString::number(n));
    button("cmdNessunoReclama").click();
    EXPECT_FALSE(window->findChild<AnnouncementPanel *>()->isVisible());
    EXPECT_TRUE(game().awarded().empty());
    EXPECT_EQ(game().draws(), (std::vector{1, 12}));
    EXPECT_EQ(game().currentPrize(), game::Prize::Ambo);
    EXPECT_EQ(window->statusText(), QStringLiteral("Nessuno reclama l'ambo: si gioca ancora per l'ambo."));
    EXPECT_FALSE(button("cmdConferma").isEnabled());
    // 24 and 35 give card 9 its ambo on row 2: the prize went on.
    type(QStringLiteral("24"));
    type(QStringLiteral("35"));
    ASSERT_EQ(game().pendingWinners(), (std::vector<game::Winner>{{game::Winner::Kind::Card, 9, 2}}));

    const game::Game before = game();
    platform.yesNoAnswers = {true};
    reopen();
    EXPECT_EQ(game(), before);
    EXPECT_EQ(game().setAsides().size(), 1u);
    QApplication::processEvents();
    EXPECT_TRUE(window->findChild<AnnouncementPanel *>()->isVisible());
}

TEST_F(BoardWindow, AKeyPressedInTheLockOutAfterAWinningDrawNeverConfirms)
{
    useCrafted();
    open();
    window->setConfirmLockout(std::chrono::hours(1));
    for (const int n : {1, 12})
        type(QString::number(n));
    ASSERT_FALSE(game().pendingWinners().empty());
    for (const int k : {Qt::Key_C, Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_Y, Qt::Key_S})
        key(k);
    type(QStringLiteral("23"));
    EXPECT_TRUE(game().awarded().empty());
    EXPECT_EQ(game().draws(), (std::vector<int>{1, 12}));
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(platform.beeps, 5); // C, the three drawing keys and the number typed
    window->setConfirmLockout(std::chrono::milliseconds(0));
    key(Qt::Key_C);
    ASSERT_EQ(game().awarded().size(), 1u);
    // The lock-out begins again with the next winning draw.
    window->setConfirmLockout(std::chrono::hours(1));
    type(QStringLiteral("23"));
    ASSERT_FALSE(game().pendingWinners().empty());
    key(Qt::Key_C);
    EXPECT_EQ(game().awarded().size(), 1u);
}

TEST_F(BoardWindow, TheTombolaEndsTheGame)
{
    useCrafted();
    open();
    // Card 9 alone: its rows reach ambo to cinquina and its tombola, with
    // no block in play to share them. Each prize is confirmed as it comes.
    window->findChild<QMenu *>()->actions()[0]->setChecked(false);
    for (const int n : {1, 12, 27, 38, 49, 2, 13, 24, 35, 46, 70, 81, 63, 54, 5}) {
        confirmWaiting();
        type(QString::number(n));
    }
    EXPECT_EQ(view().picture().winners, QStringLiteral("Tombola! Cartella 9"));
    EXPECT_EQ(window->statusText(),
              QStringLiteral("Estratto il 5. Confermare la tombola? La partita finisce. "
                             "«Conferma premio» o il tasto C; «Annulla l'ultimo» se non va."));
    confirmWaiting();
    EXPECT_TRUE(game().finished());
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(view().picture().playingFor, QStringLiteral("Partita finita"));
    EXPECT_FALSE(button("cmdEstrai").isEnabled());
    key(Qt::Key_Space);
    EXPECT_EQ(game().draws().size(), 15u);
    // A finished game is not offered again.
    platform.questions.clear();
    reopen();
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(game().draws().size(), 0u);
}

// Two games played at once over one folder (two boards of an older
// version) both stopped half-way: the host is shown both, newest first, and
// chooses the older one, which resumes exactly; "Nuova partita" in the list
// resumes none. A game left for a newer one is not in the list.
TEST_F(BoardWindow, SeveralUnfinishedGamesAreListedAndTheHostChooses)
{
    useCrafted();
    const CardSet cards = loadRegisters({folder.registers + "/run.csv"}).set;
    GameSession left(folder.journals);
    left.start(cards, {});
    ASSERT_TRUE(left.draw(80).done());
    QThread::msleep(20);
    GameSession older(folder.journals);
    older.start(cards, {});
    for (const int n : {1, 40, 77})
        ASSERT_TRUE(older.draw(n).done()) << n;
    QThread::msleep(20);
    GameSession newer(folder.journals);
    newer.start(cards, {});
    ASSERT_TRUE(newer.draw(50).done());
    QThread::msleep(20);
    // The older game goes on after the newer began: both were played.
    ASSERT_TRUE(older.draw(66).done());
    ASSERT_EQ(folder.journalFiles().size(), 3);

    for (const bool resume : {false, true}) {
        QStringList listed;
        // Answers the list once it is up, from inside its own event loop.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *chooser = qobject_cast<ResumeChooser *>(top);
                if (!chooser || !chooser->isVisible())
                    continue;
                answer.stop();
                auto *list = chooser->findChild<QListWidget *>(QStringLiteral("lstPartite"));
                for (int row = 0; row < list->count(); ++row)
                    listed.append(list->item(row)->text());
                list->setCurrentRow(1);
                chooser->findChild<QPushButton *>(resume ? "cmdRiprendi" : "cmdNuovaPartita")->click();
            }
        });
        answer.start();
        reopen();
        answer.stop();
        ASSERT_EQ(listed.size(), 2);
        EXPECT_TRUE(listed[0].contains(QStringLiteral("1 numero estratto"))) << listed[0].toStdString();
        EXPECT_TRUE(listed[1].contains(QStringLiteral("4 numeri estratti"))) << listed[1].toStdString();
        EXPECT_TRUE(platform.questions.empty()) << "asked besides the list";
        if (resume)
            EXPECT_EQ(game().draws(), (std::vector<int>{1, 40, 77, 66}));
        else
            EXPECT_TRUE(game().draws().empty());
    }
    type(QStringLiteral("88"));
    EXPECT_EQ(game().draws(), (std::vector<int>{1, 40, 77, 66, 88}));
}

TEST_F(BoardWindow, ARestartOffersTheInterruptedGameAndResumesItExactly)
{
    useCrafted();
    open();
    for (const int n : {1, 12, 60, 23}) {
        confirmWaiting();
        type(QString::number(n));
    }
    const std::vector<int> draws = game().draws();
    const auto awarded = game().awarded();
    ASSERT_EQ(awarded.size(), 1u);
    ASSERT_FALSE(game().pendingWinners().empty()); // the terno, not yet confirmed

    platform.questions.clear();
    platform.yesNoAnswers = {true};
    reopen();
    ASSERT_GE(platform.questions.size(), 1u);
    EXPECT_TRUE(platform.questions[0].text.startsWith(QStringLiteral("Riprendere la partita interrotta?\n")));
    EXPECT_TRUE(platform.questions[0].text.contains(QStringLiteral("4 numeri estratti")));
    EXPECT_EQ(game().draws(), draws);
    EXPECT_EQ(game().awarded(), awarded);
    EXPECT_EQ(window->session().cards().cards, kCraftedCards);
    // The pending terno waits on the board again, and the status says so.
    QApplication::processEvents();
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(view().picture().winners, QStringLiteral("Terno! Cartella 7, riga 1"));
    EXPECT_EQ(view().picture().last, 23);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Partita ripresa")));
    EXPECT_TRUE(
        window->statusText().contains(QStringLiteral("Confermare il terno e giocare per la quaterna?")));
    EXPECT_TRUE(button("cmdConferma").isEnabled());

    // "No" to resuming starts afresh, the old journal kept.
    platform.questions.clear();
    platform.yesNoAnswers = {false};
    reopen();
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_TRUE(game().draws().empty());
    EXPECT_EQ(folder.journalFiles().size(), 1);
    // "Nuova partita" asks before leaving a game under way.
    type(QStringLiteral("50"));
    platform.yesNoAnswers = {false, true};
    button("cmdNuova").click();
    EXPECT_EQ(game().draws(), std::vector<int>{50});
    button("cmdNuova").click();
    EXPECT_TRUE(game().draws().empty());
    EXPECT_EQ(window->session().cards().cards, kCraftedCards);
}

// A game left for a new one, by "Nuova partita" or by another register,
// and the board closed before the new game's first draw: the game left is
// not offered at the next start.
TEST_F(BoardWindow, AGameLeftForANewOneIsNotOfferedAgain)
{
    const QString other
        = testing::writeRegister(folder.root.filePath(QStringLiteral("altrove/serata.csv")), kCraftedCards);
    for (const char *how : {"cmdNuova", "cmdRegistro"}) {
        SCOPED_TRACE(how);
        platform.questions.clear();
        platform.yesNoAnswers = {false};
        reopen();
        type(QStringLiteral("50"));
        type(QStringLiteral("51"));
        platform.yesNoAnswers = {true};
        platform.openAnswers = {{other}};
        button(how).click();
        ASSERT_TRUE(game().draws().empty());
        ASSERT_EQ(platform.questions.size(), 1u); // "Cominciare una partita nuova?" and the like

        platform.questions.clear();
        platform.yesNoAnswers = {true};
        reopen();
        EXPECT_TRUE(platform.questions.empty()) << platform.questions.front().text.toStdString();
        EXPECT_TRUE(game().draws().empty());
    }
    // The game left stays on disk all the same.
    EXPECT_GE(folder.journalFiles().size(), 4);
}

// The journal of the last game is damaged from its first line, or
// replaced by something else: the host is told, and a new game begins.
TEST_F(BoardWindow, AJournalThatCannotBeReadIsToldAndANewGameBegins)
{
    QDir().mkpath(folder.journals);
    QFile journal(folder.journals + QStringLiteral("/partita-2026-12-24_21-00-00-000.txt"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    // The byte \x01 spoils the first line, and the well-formed draw on the second is not enough to
    // resume from.
    journal.write("tombola-partita;1;blocchi=1\x01\nestratto;5\n");
    journal.close();
    open();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.startsWith(QStringLiteral(
        "La partita interrotta non si può riprendere: il suo giornale è danneggiato fin dalla prima riga")))
        << platform.messages[0].text.toStdString();
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_TRUE(game().draws().empty());
    type(QStringLiteral("5"));
    // The damaged file is left where it was, and the new game writes its own beside it.
    EXPECT_EQ(folder.journalFiles().size(), 2);
}

TEST_F(BoardWindow, WithoutARegisterTheBoardStillPlaysWithItsBlocks)
{
    open();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Nessun registro delle cartelle in ")))
        << window->statusText().toStdString();
    EXPECT_EQ(view().picture().registerInfo,
              QStringLiteral("Nessun registro: giocano i soli blocchi del tabellone"));
    for (const int n : {66, 67})
        type(QString::number(n));
    EXPECT_EQ(view().picture().winners, QStringLiteral("Ambo! Tabellone, blocco 6, riga 1"));
}

TEST_F(BoardWindow, ADamagedRegisterIsToldAndItsGoodCardsPlay)
{
    const QString file = testing::writeRegister(folder.registers + "/run.csv", test::printedCards(2, 8));
    // The replaced line holds three numbers after its first field where a card has fifteen, so one
    // of the 12 cards is dropped and 11 remain.
    testing::replaceLine(file, 4, "3;1;2;3");
    open();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Registro delle cartelle"));
    EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("run.csv, riga 4: ")))
        << platform.messages[0].text.toStdString();
    EXPECT_TRUE(platform.messages[0].text.endsWith(QStringLiteral("Si gioca con le 11 cartelle valide.")));
    EXPECT_EQ(window->session().cards().cards.size(), 11u);
    key(Qt::Key_Space);
    EXPECT_EQ(game().draws().size(), 1u);

    // No register at all in the file chosen: the game stays as it was.
    QFile junk(folder.root.filePath(QStringLiteral("junk.txt")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\xff\xfe\x00garbage");
    junk.close();
    platform.openAnswers = {{junk.fileName()}};
    platform.yesNoAnswers = {true};
    button("cmdRegistro").click();
    EXPECT_EQ(platform.openCalls.size(), 1u);
    EXPECT_EQ(platform.openCalls[0].folder, folder.registers);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_TRUE(platform.messages[1].text.startsWith(
        QStringLiteral("Il registro scelto non si può usare:\n• junk.txt")));
    EXPECT_EQ(game().draws().size(), 1u);
    EXPECT_EQ(window->session().cards().cards.size(), 11u);
}

// Print, then print again in the same sheet window: the board opens with
// the cards of both runs in play.
TEST_F(BoardWindow, BothRunsOfOneSheetWindowPlay)
{
    QDir().mkpath(folder.registers);
    for (const auto &[name, cards] : {std::pair{"/registro-1.csv", test::printedCards(4, 2)},
                                      std::pair{"/registro-2.csv", test::printedCards(4, 3, 25)}}) {
        std::string text
            = game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", "finestra", std::nullopt});
        for (const game::Card &card : cards)
            text += game::registerLine(card);
        QFile file(folder.registers + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        file.close();
        QThread::msleep(20);
    }
    open();
    EXPECT_TRUE(platform.messages.empty());
    ASSERT_EQ(window->session().cards().cards.size(), 48u);
    EXPECT_EQ(window->session().cards().files.size(), 2);
    EXPECT_TRUE(game().check(48).has_value());
    EXPECT_TRUE(game().check(1).has_value());
    EXPECT_TRUE(
        view().picture().registerInfo.startsWith(QStringLiteral("Registro: 2 stampe, 48 cartelle: 1-48")))
        << view().picture().registerInfo.toStdString();
}

// A register of a run that printed its first line only: told, not played
// as "0 cartelle" without a word.
TEST_F(BoardWindow, ARegisterWithNoCardsIsTold)
{
    testing::writeRegister(folder.registers + "/run.csv", {});
    open();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Registro delle cartelle"));
    const QString outcome = game().options().boardBlocks
        ? QStringLiteral("Si gioca con i soli blocchi del tabellone.")
        : QStringLiteral("Nessuna cartella è in gioco.");
    EXPECT_EQ(
        platform.messages[0].text,
        QStringLiteral("Nel registro delle cartelle ci sono problemi:\n• run.csv: il registro non contiene "
                       "cartelle\n\n")
            + outcome);
}

TEST_F(BoardWindow, AnotherRegisterChosenStartsANewGameWithIt)
{
    open();
    type(QStringLiteral("5"));
    // The file lies outside the registers folder and is written after opening, so its cards can
    // come just from the choice in the dialog.
    const QString file
        = testing::writeRegister(folder.root.filePath(QStringLiteral("altrove/serata.txt")), kCraftedCards);
    // The same file is picked twice: the No keeps the game with 5, and the Yes starts one with the
    // new cards.
    platform.openAnswers = {{file}, {file}};
    platform.yesNoAnswers = {false, true};
    button("cmdRegistro").click();
    EXPECT_EQ(game().draws(), std::vector<int>{5});
    button("cmdRegistro").click();
    EXPECT_TRUE(game().draws().empty());
    EXPECT_EQ(window->session().cards().cards, kCraftedCards);
    EXPECT_TRUE(view().picture().registerInfo.contains(QStringLiteral("2 cartelle")));
    // "Nuova partita" keeps the register chosen by hand.
    button("cmdNuova").click();
    EXPECT_EQ(window->session().cards().cards, kCraftedCards);
}

TEST_F(BoardWindow, WithoutSpeechTheBoardSaysSoOnceAndGoesOnInSilence)
{
    open();
    EXPECT_EQ(button("cmdVoce").text(), QStringLiteral("Voce: in preparazione"));
    voice.fail(QStringLiteral("Nessuna voce disponibile: il tabellone funziona in silenzio."));
    EXPECT_EQ(window->statusText(),
              QStringLiteral("Nessuna voce disponibile: il tabellone funziona in silenzio."));
    EXPECT_EQ(button("cmdVoce").text(), QStringLiteral("Voce: non disponibile"));
    EXPECT_FALSE(button("cmdVoce").isEnabled());
    key(Qt::Key_Space);
    EXPECT_EQ(game().draws().size(), 1u);
    // A later failure of the voice is not told again.
    voice.fail(QStringLiteral("ancora"));
    EXPECT_NE(window->statusText(), QStringLiteral("ancora"));
    EXPECT_TRUE(voice.said.isEmpty());
}

TEST_F(BoardWindow, TheVoiceCallsEachNumberWithItsMeaningUnlessTurnedOff)
{
    useCrafted();
    open();
    voice.becomeReady();
    EXPECT_EQ(button("cmdVoce").text(), QStringLiteral("Voce: sì"));
    type(QStringLiteral("1"));
    type(QStringLiteral("12"));
    ASSERT_EQ(voice.said.size(), 2);
    EXPECT_EQ(voice.said[0], callText(1, true));
    EXPECT_EQ(voice.said[1], callText(12, true) + QStringLiteral(" Ambo!"));
    confirmWaiting();
    window->findChild<QMenu *>()->actions().last()->setChecked(false);
    type(QStringLiteral("33"));
    EXPECT_EQ(voice.said.last(), QStringLiteral("Trentatré."));
    button("cmdVoce").click();
    EXPECT_EQ(button("cmdVoce").text(), QStringLiteral("Voce: no"));
    EXPECT_EQ(voice.stops, 1);
    type(QStringLiteral("44"));
    EXPECT_EQ(voice.said.size(), 3);
}

// "Ripeti" and the key R call the last number again, prize and all, as the
// voice called it; with the voice off they only say why not.
TEST_F(BoardWindow, TheLastNumberIsCalledAgainOnRequest)
{
    useCrafted();
    open();
    voice.becomeReady();
    EXPECT_FALSE(button("cmdRipeti").isEnabled());
    key(Qt::Key_R);
    EXPECT_TRUE(voice.said.isEmpty());
    EXPECT_EQ(window->statusText(), QStringLiteral("Non c'è ancora nessun numero da ripetere."));
    type(QStringLiteral("1"));
    type(QStringLiteral("12"));
    ASSERT_TRUE(button("cmdRipeti").isEnabled());
    button("cmdRipeti").click();
    key(Qt::Key_R);
    ASSERT_EQ(voice.said.size(), 4);
    EXPECT_EQ(voice.said[2], callText(12, true) + QStringLiteral(" Ambo!"));
    EXPECT_EQ(voice.said[3], voice.said[2]);
    // Nothing else changed: the ambo still waits.
    EXPECT_EQ(game().draws().size(), 2u);
    EXPECT_FALSE(game().pendingWinners().empty());
    button("cmdVoce").click();
    EXPECT_FALSE(button("cmdRipeti").isEnabled());
    const int beeps = platform.beeps;
    key(Qt::Key_R);
    EXPECT_EQ(voice.said.size(), 4);
    EXPECT_EQ(platform.beeps, beeps + 1);
    EXPECT_EQ(window->statusText(),
              QStringLiteral("La voce non è attiva: il numero si legge sul tabellone."));
}

// The journal cannot be made for another reason than room or permission
// (here the name of its folder is taken by a file): the draw is not made,
// the host is told with the advice of that cause, and the board shows what
// it showed before.
TEST_F(BoardWindow, ADrawThatCannotBeJournaledIsNotShown)
{
    open();
    const QString title = window->windowTitle();
    const int last = view().picture().last;
    {
        QFile taken(folder.journals);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    type(QStringLiteral("10"));
    EXPECT_TRUE(game().draws().empty());
    EXPECT_EQ(view().picture().last, last);
    EXPECT_EQ(window->windowTitle(), title);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Giornale della partita"));
    EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("non è stato estratto")));
    EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("controllate il disco")));
    EXPECT_FALSE(platform.messages[0].text.contains(QStringLiteral("spazio")));
    ASSERT_TRUE(QFile::remove(folder.journals));
    key(Qt::Key_Space);
    EXPECT_EQ(game().draws().size(), 1u);
}

// A read-only data folder: the board still draws, confirms and undoes,
// and tells once, in a message and in the status line, that this game will
// not survive a crash, with advice that fits (not about disk space).
TEST_F(BoardWindow, AReadOnlyFolderStillPlaysAndSaysSoOnce)
{
    useCrafted();
    ASSERT_TRUE(QDir().mkpath(folder.journals));
    const testing::ReadOnlyFolder readOnly(folder.journals.toStdString());
    if (!readOnly.active())
        GTEST_SKIP() << "no way of making a read-only folder here";
    open();
    type(QStringLiteral("10"));
    EXPECT_EQ(game().draws(), std::vector<int>{10});
    EXPECT_EQ(view().picture().last, 10);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Giornale della partita"));
    EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("non si potrà riprendere")));
    EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("sola lettura")));
    EXPECT_FALSE(platform.messages[0].text.contains(QStringLiteral("spazio")));
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("non sopravvive a un arresto")));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblStato"))->text(), window->statusText());

    type(QStringLiteral("1"));
    type(QStringLiteral("12"));
    ASSERT_TRUE(button("cmdConferma").isEnabled());
    button("cmdConferma").click();
    EXPECT_EQ(game().awarded().size(), 1u);
    key(Qt::Key_Space);
    EXPECT_EQ(game().draws().size(), 4u);
    EXPECT_EQ(platform.messages.size(), 1u) << "told more than once";
    EXPECT_FALSE(window->statusText().contains(QStringLiteral("non sopravvive")));
    EXPECT_TRUE(folder.journalFiles().isEmpty());
}

// The disk fills up during the game: the board still draws and confirms,
// and tells once, in a message and in the status line, that the game is not
// saved and will not survive a crash, with the advice of a full disk. Once
// there is room the next draw writes the whole game, and the host is told
// once that it is saved again; a disk full again is told anew.
TEST_F(BoardWindow, AFullDiskPlaysOnAndSaysSoOnce)
{
    useCrafted();
    open();
    type(QStringLiteral("10"));
    QLabel *status = window->findChild<QLabel *>(QStringLiteral("lblStato"));
    {
        const testing::FileSizeLimit full(QFileInfo(window->session().journalPath()).size());
        if (!full.active())
            GTEST_SKIP() << "no limit of file sizes on this system";
        type(QStringLiteral("1"));
        EXPECT_EQ(game().draws(), (std::vector<int>{10, 1}));
        EXPECT_EQ(view().picture().last, 1);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].title, QStringLiteral("Giornale della partita"));
        EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("liberate spazio sul disco")));
        EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("non si potrà riprendere")));
        EXPECT_FALSE(platform.messages[0].text.contains(QStringLiteral("sola lettura")));
        EXPECT_TRUE(window->statusText().contains(QStringLiteral("non sopravvive a un arresto")));
        EXPECT_TRUE(window->statusText().contains(QStringLiteral("disco pieno")));
        EXPECT_EQ(status->text(), window->statusText());

        type(QStringLiteral("12"));
        ASSERT_TRUE(button("cmdConferma").isEnabled());
        button("cmdConferma").click();
        EXPECT_EQ(game().awarded().size(), 1u);
        // Numbers on no card, each alone in its row of the board, so that
        // no prize waits.
        type(QStringLiteral("32"));
        EXPECT_EQ(game().draws().size(), 4u);
        EXPECT_EQ(platform.messages.size(), 1u) << "told more than once";
        EXPECT_FALSE(window->statusText().contains(QStringLiteral("non sopravvive")));
    }
    type(QStringLiteral("37"));
    EXPECT_EQ(game().draws().size(), 5u);
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("di nuovo completo")));
    EXPECT_EQ(platform.messages.size(), 1u);
    const std::optional<Unfinished> found = findUnfinished(folder.journals);
    ASSERT_TRUE(found && found->game);
    EXPECT_EQ(found->game->draws(), game().draws());
    EXPECT_EQ(found->game->awarded(), game().awarded());
    type(QStringLiteral("43"));
    EXPECT_EQ(game().draws().size(), 6u);
    EXPECT_FALSE(window->statusText().contains(QStringLiteral("di nuovo")));

    const testing::FileSizeLimit fullAgain(QFileInfo(window->session().journalPath()).size());
    type(QStringLiteral("47"));
    EXPECT_EQ(game().draws().size(), 7u);
    EXPECT_EQ(platform.messages.size(), 2u);
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("non sopravvive a un arresto")));
}

TEST_F(BoardWindow, FullScreenWithF11AndBackWithEscape)
{
    open();
    key(Qt::Key_F11);
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    key(Qt::Key_Escape);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    button("cmdSchermoIntero").click();
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    key(Qt::Key_F11);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
}

TEST_F(BoardWindow, TheLastNumberStandsAtLeastAThirdOfTheWindowTall)
{
    open();
    window->resize(1920, 1080);
    // The new size reaches the layout through the event loop, so the events run before the font
    // size is read.
    QApplication::processEvents();
    QFont font(QString::fromLatin1(kBoardFontFamily));
    font.setPixelSize(qRound(view().layout().lastFontPx));
    font.setBold(true);
    // Measures the ink of the digits, not the line height of the font, which would add blank
    // space. In a window 1080 tall the digits need at least 360.
    EXPECT_GE(QFontMetricsF(font).tightBoundingRect(QStringLiteral("47")).height(), window->height() / 3.0);
}

TEST_F(BoardWindow, OptionsAreFixedOnceTheGameIsUnderWay)
{
    open();
    QAction *blocks = window->findChild<QMenu *>()->actions()[0];
    QAction *tombolino = window->findChild<QMenu *>()->actions()[1];
    tombolino->setChecked(true);
    EXPECT_TRUE(game().options().tombolino);
    type(QStringLiteral("3"));
    blocks->setChecked(false);
    // The entry has to go back to checked by itself, or the menu would show something other than
    // the rules in play.
    EXPECT_TRUE(blocks->isChecked());
    EXPECT_TRUE(game().options().boardBlocks);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Le opzioni si cambiano")));
}

} // namespace
} // namespace tombola::board

namespace tombola::board {
namespace {

// A print run still going when the board opens: the cards of each page it
// sends later join the game under way, never while a prize waits, and a
// restart finds the game with all of them.
TEST_F(BoardWindow, CardsOfARunStillPrintingJoinTheGameUnderWay)
{
    QDir().mkpath(folder.registers);
    const QString path = folder.registers + "/registro.csv";
    const std::vector<game::Card> cards = test::printedCards(3, 8);
    auto page = [&cards](int n) {
        std::string text = game::pageLine(n, game::PageState::Sending);
        for (std::size_t k = std::size_t(n - 1) * 6; k < std::size_t(n) * 6; ++k)
            text += game::registerLine(cards[k]);
        return text;
    };
    auto writer = std::make_unique<game::AppendFile>(std::filesystem::path(path.toStdU16String()),
                                                     game::AppendFile::Opening::CreateNew);
    ASSERT_TRUE(writer->lockForWriting());
    writer->append(game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", "w", std::nullopt}) + page(1));

    open();
    ASSERT_EQ(game().cards().size(), 6u);
    window->setConfirmLockout(std::chrono::milliseconds(0));
    // Drawn until a prize waits, the cards of page 1 being all there are.
    while (game().pendingWinners().empty())
        button("cmdEstrai").click();
    const std::size_t drawnBefore = game().draws().size();

    writer->append(game::pageLine(1, game::PageState::Printed) + page(2));
    window->takeInNewCards();
    EXPECT_EQ(game().cards().size(), 6u) << "a prize waits";
    confirmWaiting();
    window->takeInNewCards();
    ASSERT_EQ(game().cards().size(), 12u);
    EXPECT_EQ(window->statusText(),
              QStringLiteral("Entrano in gioco 6 cartelle della stampa in corso (registro.csv): ora le "
                             "cartelle in gioco sono 12."));
    EXPECT_EQ(game().check(12)->drawnOnCard,
              static_cast<int>(std::count_if(game().draws().begin(), game().draws().end(), [&](int n) {
                  const game::Card &c = cards[11];
                  for (const auto &row : c.cells)
                      if (std::find(row.begin(), row.end(), n) != row.end())
                          return true;
                  return false;
              })));
    EXPECT_EQ(game().draws().size(), drawnBefore);
    for (int i = 0; i < 5 && !game().finished(); ++i) {
        confirmWaiting();
        button("cmdEstrai").click();
    }
    confirmWaiting();

    // The run ends while the board is closed; the board opened again
    // resumes the game with the cards it had, and takes in the last page.
    const game::Game before = game();
    window.reset();
    writer->append(game::pageLine(2, game::PageState::Printed) + page(3)
                   + game::pageLine(3, game::PageState::Printed) + game::runEndLine());
    writer.reset();
    platform.yesNoAnswers = {true};
    open();
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(game().draws(), before.draws());
    EXPECT_EQ(game().awarded(), before.awarded());
    ASSERT_EQ(game().cards().size(), 18u);
    EXPECT_TRUE(std::equal(before.cards().begin(), before.cards().end(), game().cards().begin()));

    // And so again after another restart, the last page's cards included.
    const game::Game all = game();
    platform.yesNoAnswers = {true};
    reopen();
    EXPECT_EQ(game(), all);
}

} // namespace
} // namespace tombola::board

namespace tombola::board {
namespace {

// Another run of the evening has the serials of the latest window's first
// run: the board lists the runs, the latest window's ticked; a choice of
// two runs with the same serials is refused in the list, which stays open;
// the runs chosen then play.
TEST_F(BoardWindow, TheHostChoosesAmongRunsOfTheEveningThatClash)
{
    QDir().mkpath(folder.registers);
    const struct
    {
        const char *name;
        std::vector<game::Card> cards;
        const char *window;
    } runs[] = {{"/d.csv", test::printedCards(2, 2), "altra"},
                {"/b.csv", test::printedCards(4, 3), "ultima"},
                {"/c.csv", test::printedCards(4, 4, 25), "ultima"}};
    for (const auto &run : runs) {
        std::string text
            = game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", run.window, std::nullopt});
        for (const game::Card &card : run.cards)
            text += game::registerLine(card);
        QFile file(folder.registers + run.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        file.close();
        QThread::msleep(20);
    }
    QStringList listed;
    std::vector<bool> ticked;
    QString refusal;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *chooser = qobject_cast<RunChooser *>(top);
            if (!chooser || !chooser->isVisible())
                continue;
            answer.stop();
            auto *list = chooser->findChild<QListWidget *>(QStringLiteral("lstStampe"));
            for (int row = 0; row < list->count(); ++row) {
                listed.append(list->item(row)->text());
                ticked.push_back(list->item(row)->checkState() == Qt::Checked);
            }
            // The other run beside both of the latest window: refused.
            list->item(0)->setCheckState(Qt::Checked);
            chooser->findChild<QPushButton *>(QStringLiteral("cmdGioca"))->click();
            refusal = chooser->findChild<QLabel *>(QStringLiteral("lblProblema"))->text();
            EXPECT_TRUE(chooser->isVisible());
            // The other run in place of the first of the latest window.
            list->item(1)->setCheckState(Qt::Unchecked);
            chooser->findChild<QPushButton *>(QStringLiteral("cmdGioca"))->click();
        }
    });
    answer.start();
    open();
    answer.stop();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0], QStringLiteral("Stampa del 2026-12-18 21:05:33 — 12 cartelle: 1-12"));
    EXPECT_EQ(listed[2], QStringLiteral("Stampa del 2026-12-18 21:05:33 — 24 cartelle: 25-48"));
    EXPECT_EQ(ticked, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(refusal.contains(QStringLiteral("numeri di serie in comune"))) << refusal.toStdString();
    ASSERT_EQ(game().cards().size(), 36u);
    EXPECT_EQ(game().check(1)->card, runs[0].cards[0]);
    EXPECT_FALSE(game().check(13));
    EXPECT_TRUE(game().check(48));

    // The choice stays for the next game, asked no more.
    listed.clear();
    button("cmdNuova").click();
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_EQ(game().cards().size(), 36u);
    EXPECT_FALSE(game().check(13));
}

} // namespace
} // namespace tombola::board

namespace tombola::board {
namespace {

// The sheet window prints again while the game is played: its new run,
// whose serials go on from the last, joins the game; a run of another
// window does not.
TEST_F(BoardWindow, ARunPrintedFromTheSameWindowDuringTheGameJoinsIt)
{
    QDir().mkpath(folder.registers);
    const auto writeRun = [this](const char *name, const std::vector<game::Card> &cards, const char *window) {
        std::string text = game::registerHeader(game::RunOrigin{"2026-12-18 21:05:33", window, std::nullopt});
        for (const game::Card &card : cards)
            text += game::registerLine(card);
        text += game::runEndLine();
        QFile file(folder.registers + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    };
    writeRun("/a.csv", test::printedCards(2, 1), "finestra");
    open();
    ASSERT_EQ(game().cards().size(), 12u);
    window->setConfirmLockout(std::chrono::milliseconds(0));
    for (int i = 0; i < 5; ++i) {
        confirmWaiting();
        button("cmdEstrai").click();
    }
    confirmWaiting();
    writeRun("/b.csv", test::printedCards(2, 2, 13), "finestra");
    writeRun("/c.csv", test::printedCards(2, 3, 100), "altra");
    window->takeInNewCards();
    ASSERT_EQ(game().cards().size(), 24u);
    EXPECT_TRUE(game().check(24));
    EXPECT_FALSE(game().check(100));
    EXPECT_EQ(window->session().cards().files.size(), 2);

    // The game resumed after a restart has them too.
    const game::Game before = game();
    platform.yesNoAnswers = {true};
    reopen();
    EXPECT_EQ(game(), before);
}

} // namespace
} // namespace tombola::board
