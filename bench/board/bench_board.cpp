// SPDX-License-Identifier: GPL-3.0-or-later
// The board's two speeds that a host sees: a full repaint at 3840 x 2160
// (or the size given), of the board alone and of the whole window with a
// prize announced over the board and the record of those won before it,
// and a key press up to the board showing the new number and its winners
// among the 32,766 cards of the largest print run (the journal made
// durable on the way, as in the program).
//   bench_board [--frames N] [--size WIDTHxHEIGHT]
#include "board/announcement.h"
#include "board/boardview.h"
#include "board/options.h"
#include "board/record.h"
#include "board/tabellone.h"
#include "board/texts.h"

#include "board/fake_voice.h"
#include "board/seeded_source.h"
#include "game/fixtures.h"
#include "game/register.h"
#include "support/fake_platform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace tombola;

struct Figures
{
    double median = 0, max = 0;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// A board in the middle of a game: 45 numbers out, five before the last,
// winners waiting.
board::BoardPicture midGame(std::mt19937 &random)
{
    std::vector<int> order(90);
    for (int i = 0; i < 90; ++i)
        order[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), random);
    board::BoardPicture picture;
    for (int i = 0; i < 45; ++i)
        picture.drawn[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = true;
    picture.last = order[44];
    picture.lastMeaning = QStringLiteral("'E ccorne");
    picture.previous = {order[43], order[42], order[41], order[40], order[39]};
    picture.drawnCount = board::drawnCountText(45);
    picture.playingFor = board::playingForText(game::Prize::Cinquina);
    picture.winners = QStringLiteral(
        "Cinquina! Cartella 17, riga 2 — Cartella 203, riga 1 — Tabellone, blocco 3, riga 1");
    picture.winningBlocks[3] = true;
    picture.registerInfo = QStringLiteral(
        "Registro: stampa del 2026-12-24 20:30:00 — 32766 cartelle e i blocchi del tabellone");
    return picture;
}

// Each frame paints the whole board, shown as a window of its own, into
// its backing store: the same board again (a window uncovered), or a board
// in a new state (numbers lit and texts written for the first time).
Figures repaint(int frames, bool newState, QSize size)
{
    board::BoardView view;
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        std::abort();
    std::mt19937 random(1);
    view.setPicture(midGame(random));
    view.repaint(); // the first frame at this size draws the cloth and the numbers not drawn
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        if (newState)
            view.setPicture(midGame(random));
        QElapsedTimer timer;
        timer.start();
        view.repaint();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return figures(ms);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

struct PressFigures
{
    Figures press;
    Figures game; // the draw made durable in the journal, the prizes found, the texts set
    Figures paint; // the window painted with all of it
    int presses = 0;
    int withWinners = 0;
    double loadMs = 0;
};

// The folders of a board whose register holds a print run of so many
// sheets, played with the prize money, whose amounts the board shows with
// every prize and in its record.
struct RunFolders
{
    QTemporaryDir root;
    QString registers = root.filePath(QStringLiteral("registri"));
    QString journals = root.filePath(QStringLiteral("partite"));

    explicit RunFolders(int sheets)
    {
        QDir().mkpath(registers);
        const auto cards = test::printedCards(sheets, 3);
        std::string text = game::registerHeader("2026-12-24 20:30:00");
        for (const game::Card &card : cards)
            text += game::registerLine(card);
        QFile file(registers + QStringLiteral("/run.csv"));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(text.data(), qint64(text.size()));
        board::BoardOptions options;
        options.money = true;
        options.priceCents = 150;
        if (!board::saveBoardOptions(board::boardOptionsFile(journals), options))
            std::abort();
    }
};

// Each frame repaints the whole window, everything in it, as it stands
// while the room reads a prize: three prizes won in the record strip, the
// next announced over the board's side with its winners and amount. Every
// widget is marked for repainting, then all painted at once: a window's
// repaint() alone leaves out the children that paint every pixel of their
// own (the board and the record), and a window uncovered is only copied
// again from its backing store. With newAnnouncement each frame shows
// another announcement, laid out and written for the first time, as the
// draw that wins a prize does.
Figures windowRepaint(int frames, QSize size, bool newAnnouncement)
{
    const RunFolders folders(5461);
    testing::FakePlatform platform;
    testing::FakeVoice voice;
    testing::SeededDrawSource source(5);
    board::Tabellone window(platform, voice, source, {folders.registers, folders.journals});
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::abort();
    QApplication::processEvents(); // reads the register
    auto *view = window.findChild<board::BoardView *>();
    auto *confirm = window.findChild<QPushButton *>(QStringLiteral("cmdConfermaAnnuncio"));
    if (!view || !confirm)
        std::abort();
    const game::Game &game = window.session().game();
    while (game.awarded().size() < 3 || game.pendingWinners().empty()) {
        if (game.finished())
            std::abort();
        if (game.pendingWinners().empty())
            QTest::keyClick(view, Qt::Key_Space);
        else
            confirm->click();
    }
    QApplication::processEvents();
    auto *panel = window.findChild<board::AnnouncementPanel *>();
    auto *record = window.findChild<board::RecordStrip *>();
    if (!panel->isVisible() || record->entries().size() != 3)
        std::abort();
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets.append(&window);
    std::array<PaintCounter, 3> painted;
    view->installEventFilter(&painted[0]);
    panel->installEventFilter(&painted[1]);
    record->installEventFilter(&painted[2]);
    std::array<board::Announcement, 2> announcements = {*panel->announcement(), *panel->announcement()};
    announcements[1].headline = board::prizeHeadline(game::Prize::Tombola);
    std::vector<double> ms;
    for (int i = 0; i <= frames; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (newAnnouncement)
            panel->setAnnouncement(announcements[static_cast<std::size_t>(i % 2)]);
        for (QWidget *widget : widgets)
            widget->update();
        window.repaint();
        // Timed after a first frame, as the board alone is.
        if (i > 0)
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    // The board, the announcement and the record, in every frame.
    for (const PaintCounter &each : painted)
        if (each.count < frames + 1)
            std::abort();
    return figures(ms);
}

PressFigures keyPresses(QSize size)
{
    const RunFolders folders(5461);
    testing::FakePlatform platform;
    testing::FakeVoice voice;
    testing::SeededDrawSource source(5);
    board::Tabellone window(platform, voice, source, {folders.registers, folders.journals});
    window.resize(size);
    QElapsedTimer load;
    load.start();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::abort();
    QApplication::processEvents(); // reads the register
    PressFigures result;
    result.loadMs = static_cast<double>(load.nsecsElapsed()) / 1e6;
    if (window.session().cards().cards.size() != 32766u)
        std::abort();
    auto *view = window.findChild<board::BoardView *>();
    PaintCounter painted;
    view->installEventFilter(&painted);
    QApplication::processEvents();
    std::vector<double> ms, game, paint;
    auto *confirm = window.findChild<QPushButton *>(QStringLiteral("cmdConferma"));
    if (!confirm)
        std::abort();
    while (!window.session().game().finished()) {
        const int before = painted.count;
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(view, Qt::Key_Space);
        const qint64 drawn = timer.nsecsElapsed();
        // As the program goes on: its event loop paints what changed and
        // hands it to the screen.
        while (painted.count == before && timer.elapsed() < 1000)
            QApplication::processEvents();
        const qint64 shown = timer.nsecsElapsed();
        ms.push_back(static_cast<double>(shown) / 1e6);
        game.push_back(static_cast<double>(drawn) / 1e6);
        paint.push_back(static_cast<double>(shown - drawn) / 1e6);
        // The host confirms a prize on its button once it has been read,
        // apart from the press that showed it.
        if (!window.session().game().pendingWinners().empty()) {
            ++result.withWinners;
            confirm->click();
        }
    }
    result.presses = static_cast<int>(ms.size());
    result.press = figures(ms);
    result.game = figures(game);
    result.paint = figures(paint);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int frames = 60;
    QSize size(3840, 2160);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--size") == 0) {
            int width = 0;
            int height = 0;
            if (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width < 320 || height < 200) {
                std::fprintf(stderr, "--size is WIDTHxHEIGHT, at least 320x200\n");
                return 2;
            }
            size = QSize(width, height);
        }
    }
    const QByteArray sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toLatin1();
    const Figures again = repaint(frames, false, size);
    std::printf("full repaint at %s: median %.2f ms, max %.2f ms over %d frames (target 16 ms)\n",
                sizeText.constData(), again.median, again.max, frames);
    const Figures changed = repaint(frames, true, size);
    std::printf("full repaint at %s of a board in a new state: median %.2f ms, max %.2f ms\n",
                sizeText.constData(), changed.median, changed.max);
    const Figures whole = windowRepaint(frames, size, false);
    std::printf("full repaint at %s of the whole window, a prize announced and three in the record: "
                "median %.2f ms, max %.2f ms (target 16 ms)\n",
                sizeText.constData(), whole.median, whole.max);
    const Figures announced = windowRepaint(frames, size, true);
    std::printf(
        "full repaint at %s of the whole window with a new announcement: median %.2f ms, max %.2f ms\n",
        sizeText.constData(), announced.median, announced.max);
    const PressFigures press = keyPresses(size);
    std::printf("register of 32766 cards read and the board shown in %.0f ms\n", press.loadMs);
    std::printf("key press to the board at %s showing the new number and its winners among 32766 "
                "cards: median %.2f ms, max %.2f ms over %d presses, %d of them with a prize won "
                "(target 50 ms)\n",
                sizeText.constData(), press.press.median, press.press.max, press.presses, press.withWinners);
    std::printf("  of which the draw, journal and winners: median %.2f ms, max %.2f ms;\n"
                "  then the event loop painting what changed: median %.2f ms, max %.2f ms\n",
                press.game.median, press.game.max, press.paint.median, press.paint.max);
    return 0;
}
