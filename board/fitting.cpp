// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/fitting.h"

#include <QFontMetricsF>

#include <algorithm>

namespace tombola::board {

// Measures text with a font's metrics in a box, and walks pixel sizes downwards until one fits.
bool textFits(const QString &text, const QRectF &box, const QFont &font, int flags)
{
    const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

std::optional<QFont> largestFittingFont(QFont font, const QString &text, const QRectF &box, int flags,
                                        qreal largest, qreal least)
{
    // Whole division takes at least one pixel each round, so the loop ends: 25, 22, 19, 17, 15,
    // 13, 11, 9, 8.
    for (int px = std::max(1, qRound(largest)); px >= 1 && px >= least; px = px * 9 / 10) {
        font.setPixelSize(px);
        if (textFits(text, box, font, flags))
            return font;
    }
    return std::nullopt;
}

} // namespace tombola::board
