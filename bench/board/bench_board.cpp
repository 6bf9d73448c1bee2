// SPDX-License-Identifier: GPL-3.0-or-later
// The board's two speeds that a host sees: a full repaint at 3840 x 2160,
// and a key press up to the board showing the new number and its winners
// among the 32,766 cards of the largest print run (the journal made
// durable on the way, as in the program).
//   bench_board [--frames N]
#include "board/boardview.h"
#include "board/options.h"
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
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace tombola;

const QSize k4k(3840, 2160);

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
Figures repaint(int frames, bool newState)
{
    board::BoardView view;
    view.resize(k4k);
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

PressFigures keyPresses()
{
    QTemporaryDir root;
    const QString registers = root.filePath(QStringLiteral("registri"));
    QDir().mkpath(registers);
    {
        const auto cards = test::printedCards(5461, 3);
        std::string text = game::registerHeader("2026-12-24 20:30:00");
        for (const game::Card &card : cards)
            text += game::registerLine(card);
        QFile file(registers + QStringLiteral("/run.csv"));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(text.data(), qint64(text.size()));
    }
    // Played with the prize money, whose amounts the board shows with
    // every prize and in its record.
    const QString journals = root.filePath(QStringLiteral("partite"));
    board::BoardOptions options;
    options.money = true;
    options.priceCents = 150;
    if (!board::saveBoardOptions(board::boardOptionsFile(journals), options))
        std::abort();
    testing::FakePlatform platform;
    testing::FakeVoice voice;
    testing::SeededDrawSource source(5);
    board::Tabellone window(platform, voice, source, {registers, journals});
    window.resize(k4k);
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
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::max(1, std::atoi(argv[i + 1]));
    }
    const Figures again = repaint(frames, false);
    std::printf("full repaint at 3840x2160: median %.2f ms, max %.2f ms over %d frames (target 16 ms)\n",
                again.median, again.max, frames);
    const Figures changed = repaint(frames, true);
    std::printf("full repaint at 3840x2160 of a board in a new state: median %.2f ms, max %.2f ms\n",
                changed.median, changed.max);
    const PressFigures press = keyPresses();
    std::printf("register of 32766 cards read and the board shown in %.0f ms\n", press.loadMs);
    std::printf("key press to the board at 3840x2160 showing the new number and its winners among 32766 "
                "cards: median %.2f ms, max %.2f ms over %d presses, %d of them with a prize won "
                "(target 50 ms)\n",
                press.press.median, press.press.max, press.presses, press.withWinners);
    std::printf("  of which the draw, journal and winners: median %.2f ms, max %.2f ms;\n"
                "  then the event loop painting what changed: median %.2f ms, max %.2f ms\n",
                press.game.median, press.game.max, press.paint.median, press.paint.max);
    return 0;
}
