// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <algorithm>

namespace tombola::board {

// The font size, in pixels, of the board's own windows and messages: a
// sixtieth of the board's height, so that they read on a television as on
// a laptop, with no scaling set on the system (18 pixels on a board 1080
// pixels tall, 36 at 2160).
inline int dialogPixelSize(QSize board)
{
    return std::max(12, board.height() / 60);
}

} // namespace tombola::board
