// SPDX-License-Identifier: GPL-3.0-or-later
// Where the board puts its numbers and how large it writes them, at the
// sizes it meets: a laptop, a television, a 4K screen, tall and tiny windows.
#include "board/boardlayout.h"
#include "board/boardview.h"

#include "game/game.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace tombola::board {
namespace {

const QSizeF kSizes[] = {{1920, 1080}, {3840, 2160}, {1280, 720}, {1024, 768}, {1366, 768},
                         {800, 1200},  {600, 1000},  {320, 200},  {2560, 1080}};

QFont boardFontOf(qreal pixels)
{
    QFont font(QString::fromLatin1(kBoardFontFamily));
    font.setPixelSize(qRound(pixels));
    font.setBold(true);
    return font;
}

TEST(BoardLayout, NumbersInRowsOfTenInsideTheirBlocksAndNeverOverlapping)
{
    for (const QSizeF size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const BoardLayout layout = boardLayout(size);
        const QRectF widget(QPointF(0, 0), size);
        for (int n = 1; n <= 90; ++n) {
            const QRectF cell = layout.cells[n];
            EXPECT_TRUE(widget.contains(cell)) << n;
            EXPECT_GT(cell.width(), 0) << n;
            EXPECT_TRUE(layout.blocks[game::blockOf(n)].contains(cell)) << n;
            // The next number stands to its right on the same row, and the
            // number ten more just below it.
            if (n % 10 != 0) {
                EXPECT_LT(cell.right(), layout.cells[n + 1].left()) << n;
                EXPECT_EQ(cell.top(), layout.cells[n + 1].top()) << n;
            }
            if (n <= 80) {
                EXPECT_LT(cell.bottom(), layout.cells[n + 10].top()) << n;
                EXPECT_EQ(cell.left(), layout.cells[n + 10].left()) << n;
            }
            EXPECT_EQ(numberAt(layout, cell.center()), n);
        }
        for (int a = 1; a <= 6; ++a)
            for (int b = a + 1; b <= 6; ++b)
                EXPECT_FALSE(layout.blocks[a].intersects(layout.blocks[b])) << a << " " << b;
        // The gap between blocks is wider than the one between cells.
        const qreal cellGap = layout.cells[2].left() - layout.cells[1].right();
        EXPECT_GT(layout.cells[6].left() - layout.cells[5].right(), 3 * cellGap);
        EXPECT_GT(layout.cells[31].top() - layout.cells[21].bottom(), 3 * cellGap);
        // Between the cells and outside the board no number is hit.
        EXPECT_EQ(numberAt(layout,
                           QPointF((layout.cells[1].right() + layout.cells[2].left()) / 2,
                                   layout.cells[1].center().y())),
                  0);
        EXPECT_EQ(numberAt(layout, QPointF(-1, -1)), 0);
        for (const QRectF &panel : {layout.lastNumber, layout.meaning, layout.previous, layout.drawnCount,
                                    layout.playingFor, layout.winners, layout.registerInfo}) {
            EXPECT_TRUE(widget.adjusted(-0.5, -0.5, 0.5, 0.5).contains(panel));
            for (int n = 1; n <= 90; ++n)
                EXPECT_FALSE(panel.intersects(layout.cells[n])) << n;
        }
    }
}

// The texts really fit where they are put, in the board's own font.
TEST(BoardLayout, TextsFitTheirBoxesAndTheLastNumberStandsAThirdOfTheHeight)
{
    for (const QSizeF size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const BoardLayout layout = boardLayout(size);
        const QFontMetricsF cell(boardFontOf(layout.cellFontPx));
        EXPECT_LE(cell.horizontalAdvance(QStringLiteral("88")), layout.cells[88].width());
        EXPECT_LE(cell.height(), layout.cells[88].height());
        const QFontMetricsF last(boardFontOf(layout.lastFontPx));
        EXPECT_LE(last.horizontalAdvance(QStringLiteral("88")), layout.lastNumber.width());
        EXPECT_LE(last.tightBoundingRect(QStringLiteral("88")).height(), layout.lastNumber.height());
        const QFontMetricsF previous(boardFontOf(layout.previousFontPx));
        EXPECT_LE(previous.horizontalAdvance(QStringLiteral("88  88  88  88  88")), layout.previous.width());
        if (layout.sideBySide) {
            EXPECT_GE(last.tightBoundingRect(QStringLiteral("47")).height(), size.height() / 3);
        }
    }
}

// Across a room: on a 1920 x 1080 television the numbers of the board are
// well over the 40 pixels a text needs to be read from four metres.
TEST(BoardLayout, ReadableOnATelevision)
{
    const BoardLayout layout = boardLayout({1920, 1040});
    EXPECT_TRUE(layout.sideBySide);
    EXPECT_GE(QFontMetricsF(boardFontOf(layout.cellFontPx)).tightBoundingRect(QStringLiteral("88")).height(),
              40);
    EXPECT_GE(layout.textFontPx, 36);
    EXPECT_GE(layout.previousFontPx, 60);
    // Twice the size is twice as large.
    const BoardLayout big = boardLayout({3840, 2080});
    EXPECT_NEAR(big.cellFontPx, 2 * layout.cellFontPx, 1);
    EXPECT_NEAR(big.lastFontPx, 2 * layout.lastFontPx, 1);
}

} // namespace
} // namespace tombola::board

namespace tombola::board {
namespace {

BoardPicture pictureOf(const std::vector<int> &draws, QString winners = {}, QString typed = {})
{
    BoardPicture picture;
    for (const int n : draws)
        picture.drawn[static_cast<std::size_t>(n)] = true;
    if (!draws.empty())
        picture.last = draws.back();
    for (auto it = draws.rbegin() + (draws.empty() ? 0 : 1);
         it != draws.rend() && picture.previous.size() < 5; ++it)
        picture.previous.push_back(*it);
    picture.drawnCount = QStringLiteral("Estratti: %1 su 90").arg(draws.size());
    picture.playingFor = QStringLiteral("Si gioca per: l'ambo");
    picture.winners = std::move(winners);
    picture.typed = std::move(typed);
    picture.winningBlocks[3] = !picture.winners.isEmpty();
    picture.registerInfo = QStringLiteral("Registro: stampa del 2026-12-24 20:30:00 — 18 cartelle");
    return picture;
}

QImage shot(BoardView &view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ by more than the antialiasing of an edge: Qt places
// large text a fraction of a pixel apart from one painting to the next, but
// a cell left in its old colour or a text not redrawn differ by far more.
int strongDifferences(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            count += d > 64;
        }
    }
    return count;
}

// The board keeps its last frame and redraws only what changed: after any
// sequence of pictures it must look exactly as a board drawn afresh.
TEST(BoardView, AChangedPictureLooksAsIfDrawnAfresh)
{
    const std::vector<BoardPicture> steps = {
        pictureOf({}),
        pictureOf({47}),
        pictureOf({47, 8, 90}),
        pictureOf({47, 8}), // an undo: 90 goes out and 8 is the last again
        pictureOf({47, 8, 33}, QStringLiteral("Ambo! Tabellone, blocco 3, riga 1")),
        pictureOf({47, 8, 33}, {}, QStringLiteral("Segna: 6")),
        pictureOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
    };
    // Shown, so that each gets its size once and keeps its frame.
    BoardView kept;
    kept.resize(1200, 700);
    kept.show();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        kept.setPicture(steps[i]);
        BoardView fresh;
        fresh.resize(kept.size());
        fresh.show();
        fresh.setPicture(steps[i]);
        EXPECT_EQ(strongDifferences(shot(kept), shot(fresh)), 0) << "step " << i;
    }
    // Drawn cells are lit, the last in red, the others dark.
    const QImage image = shot(kept);
    const auto colourIn = [&](int n) {
        const QRectF cell = kept.layout().cells[n];
        return image.pixelColor(
            (cell.topLeft() + QPointF(cell.width() * 0.2, cell.height() * 0.5)).toPoint());
    };
    EXPECT_EQ(colourIn(5), QColor(0xff, 0xd5, 0x4a));
    EXPECT_EQ(colourIn(12), QColor(0xd3, 0x2f, 0x2f));
    EXPECT_EQ(colourIn(13), QColor(0x14, 0x52, 0x3f));
    // A new size is drawn anew at that size.
    kept.resize(800, 600);
    BoardView fresh;
    fresh.resize(kept.size());
    fresh.show();
    fresh.setPicture(steps.back());
    EXPECT_EQ(strongDifferences(shot(kept), shot(fresh)), 0);
}

} // namespace
} // namespace tombola::board
