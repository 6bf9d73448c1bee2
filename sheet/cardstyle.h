// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fonts.h"
#include "platform/platform.h"
#include "sheet/cardlook.h"

#include <QColor>
#include <QString>

#include <array>

namespace tombola {

// The look of one row of number cells.
struct NumberStyle
{
    FontSpec font;
    QColor color;

    friend bool operator==(const NumberStyle &, const NumberStyle &) = default;
};

// The preview card's style as the sheet window takes it when it loads.
struct CardStyle
{
    QString phrase;
    FontSpec phraseFont;
    QColor phraseColor;
    // Top, middle and bottom row, each taken from the first cell of its row.
    std::array<NumberStyle, 3> rows;
    PicturePtr picture; // shared with the preview card; may be empty
    bool pictureVisible = true;
    // The preview picture's position in window units; its home is 16, 64.
    float pictureLeft = look::kPreviewHomeLeft;
    float pictureTop = look::kPreviewHomeTop;

    friend bool operator==(const CardStyle &, const CardStyle &) = default;
};

} // namespace tombola
