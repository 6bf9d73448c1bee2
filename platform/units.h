// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

namespace tombola {

// Layouts are written in twips (1/1440 inch). At run time windows measure
// in window units of 15 twips, one logical pixel at 96 dots per inch.
inline constexpr int kTwipsPerUnit = 15;
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

constexpr int unitsFromTwips(int twips)
{
    return twips / kTwipsPerUnit;
}
constexpr int twipsFromUnits(int units)
{
    return units * kTwipsPerUnit;
}

// A layout rectangle in twips as a widget rectangle in window units.
QRect rectFromTwips(int left, int top, int width, int height);

// Places a control by its layout rectangle in twips.
void placeTwips(QWidget &widget, int left, int top, int width, int height);

// Gives a window's client area a size in twips.
void resizeClientTwips(QWidget &window, int width, int height);

} // namespace tombola
