// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>

namespace tombola::board {

// Where everything stands on the board at a given size, in the widget's
// pixels, and how large its texts are (font pixel sizes). The numbers stand
// in rows of ten, 1-10 to 81-90, in six blocks of three rows of five with a
// gap between blocks; beside them (below them on a tall window) the last
// number drawn, very large, with its meaning, the five before it and the
// state of the game.
struct BoardLayout
{
    // Side by side when the window is wide enough, otherwise stacked.
    bool sideBySide = true;
    std::array<QRectF, 91> cells; // cells[n] for number n, cells[0] unused
    std::array<QRectF, 7> blocks; // blocks[b] for block b, blocks[0] unused
    qreal cellFontPx = 0;

    QRectF lastNumber;
    qreal lastFontPx = 0;
    QRectF meaning;
    QRectF previous; // the five numbers before the last, in a row
    qreal previousFontPx = 0;
    QRectF drawnCount;
    QRectF playingFor;
    QRectF winners;
    QRectF registerInfo;
    qreal textFontPx = 0;
    qreal smallFontPx = 0;
};

// The font the board is written in, and how tall its digits stand for each
// pixel of font size.
inline constexpr const char *kBoardFontFamily = "Liberation Sans";
inline constexpr qreal kDigitHeightPerPx = 0.716;
// How wide one digit is for each pixel of font size (bold).
inline constexpr qreal kDigitWidthPerPx = 0.556;

BoardLayout boardLayout(QSizeF size);

// The number whose cell holds the point, or 0.
int numberAt(const BoardLayout &layout, QPointF point);

} // namespace tombola::board
