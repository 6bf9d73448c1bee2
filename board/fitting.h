// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

namespace tombola::board {

// Whether text, laid out in box with flags (Qt's alignment and text flags,
// as QPainter::drawText takes them), needs no more room than the box has.
bool textFits(const QString &text, const QRectF &box, const QFont &font, int flags);

// The font at the largest pixel size, from largest down to least, at which
// text fits box (as textFits); empty when it fits at none. The sizes tried
// shrink by a tenth, in whole pixels: a pixel at a time below ten.
std::optional<QFont> largestFittingFont(QFont font, const QString &text, const QRectF &box, int flags,
                                        qreal largest, qreal least);

} // namespace tombola::board
