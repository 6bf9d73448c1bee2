// Where the board puts its numbers and how large it writes them, at the
// sizes it meets: a laptop, a television, a 4K screen, tall and tiny windows.
#include "board/boardlayout.h"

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
