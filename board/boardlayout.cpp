// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/boardlayout.h"

#include "game/game.h"

#include <algorithm>

namespace tombola::board {

namespace {

// In units of one cell's pitch: ten cells and one gap across, nine cells
// and two gaps down.
constexpr qreal kBlockGap = 0.4;
constexpr qreal kGridWidth = 10 + kBlockGap;
constexpr qreal kGridHeight = 9 + 2 * kBlockGap;
constexpr qreal kCellInset = 0.05;

// The last number's digits stand this tall against the height of the
// board, and two of them need this much width per pixel of their height.
constexpr qreal kLastDigitsOfHeight = 0.37;
constexpr qreal kTwoDigitsWidthPerHeight = 2 * kDigitWidthPerPx / kDigitHeightPerPx;

void placeGrid(BoardLayout &layout, const QRectF &area)
{
    const qreal pitch = std::max<qreal>(0, std::min(area.width() / kGridWidth, area.height() / kGridHeight));
    const QPointF origin(area.left() + (area.width() - pitch * kGridWidth) / 2,
                         area.top() + (area.height() - pitch * kGridHeight) / 2);
    for (int number = 1; number <= game::kNumbers; ++number) {
        const int row = (number - 1) / 10;
        const int column = (number - 1) % 10;
        const qreal x = origin.x() + pitch * (column + (column >= 5 ? kBlockGap : 0));
        const qreal y = origin.y() + pitch * (row + kBlockGap * (row / 3));
        layout.cells[number]
            = QRectF(x, y, pitch, pitch)
                  .adjusted(pitch * kCellInset, pitch * kCellInset, -pitch * kCellInset, -pitch * kCellInset);
    }
    for (int block = 1; block <= game::kBlocks; ++block) {
        const auto numbers = game::blockNumbers(block);
        const QRectF first = layout.cells[numbers[0][0]];
        const QRectF last = layout.cells[numbers[2][4]];
        const qreal margin = pitch * kBlockGap / 4;
        layout.blocks[block] = first.united(last).adjusted(-margin, -margin, margin, margin);
    }
    // Two digits fill about seven tenths of a cell's width.
    layout.cellFontPx = std::min(pitch * 0.56, pitch * (1 - 2 * kCellInset) * 0.72 / (2 * kDigitWidthPerPx));
}

// The panel's rows, top to bottom, as parts of its height.
void placePanel(BoardLayout &layout, const QRectF &panel, qreal boardHeight)
{
    const qreal h = panel.height();
    qreal y = panel.top();
    auto take = [&](qreal part) {
        const QRectF row(panel.left(), y, panel.width(), h * part);
        y += h * part;
        return row;
    };
    layout.lastNumber = take(0.44);
    layout.meaning = take(0.09);
    layout.previous = take(0.12);
    layout.drawnCount = take(0.07);
    layout.playingFor = take(0.07);
    layout.winners = take(0.15);
    layout.registerInfo = take(0.06);

    const qreal digits = std::min({boardHeight * kLastDigitsOfHeight, layout.lastNumber.height() * 0.92,
                                   layout.lastNumber.width() * 0.92 / kTwoDigitsWidthPerHeight});
    layout.lastFontPx = digits / kDigitHeightPerPx;
    // Five numbers of two digits, with room between them.
    layout.previousFontPx = std::min(layout.previous.height() * 0.7,
                                     layout.previous.width() / (5 * 2 * kDigitWidthPerPx * 1.5));
    layout.textFontPx = std::min(layout.drawnCount.height() * 0.62, panel.width() / 16);
    layout.smallFontPx = std::min(layout.registerInfo.height() * 0.55, panel.width() / 30);
}

} // namespace

BoardLayout boardLayout(QSizeF size)
{
    BoardLayout layout;
    const qreal w = std::max<qreal>(size.width(), 1);
    const qreal h = std::max<qreal>(size.height(), 1);
    const qreal margin = std::min(w, h) * 0.02;
    const QRectF inner(margin, margin, w - 2 * margin, h - 2 * margin);

    // The panel needs the width of the two large digits; the grid takes
    // what is left, side by side while it keeps at least half the width.
    const qreal panelWidth = inner.height() * kLastDigitsOfHeight * kTwoDigitsWidthPerHeight * 1.12;
    layout.sideBySide = inner.width() - panelWidth >= inner.width() / 2;
    if (layout.sideBySide) {
        const qreal gridPitch
            = std::min((inner.width() - panelWidth) / kGridWidth, inner.height() / kGridHeight);
        const QRectF grid(inner.left(), inner.top(), gridPitch * kGridWidth, inner.height());
        placeGrid(layout, grid);
        const qreal gap = margin;
        placePanel(
            layout,
            QRectF(grid.right() + gap, inner.top(), inner.right() - grid.right() - gap, inner.height()), h);
    } else {
        const qreal gridHeight = std::min(inner.height() * 0.55, inner.width() / kGridWidth * kGridHeight);
        const QRectF grid(inner.left(), inner.top(), inner.width(), gridHeight);
        placeGrid(layout, grid);
        placePanel(layout,
                   QRectF(inner.left(), grid.bottom() + margin, inner.width(),
                          inner.bottom() - grid.bottom() - margin),
                   h);
    }
    return layout;
}

int numberAt(const BoardLayout &layout, QPointF point)
{
    for (int number = 1; number <= game::kNumbers; ++number) {
        if (layout.cells[number].contains(point))
            return number;
    }
    return 0;
}

} // namespace tombola::board
