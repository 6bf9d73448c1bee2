// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/units.h"

#include <QWidget>

namespace tombola {

QRect rectFromTwips(int left, int top, int width, int height)
{
    // Each value is cut toward zero on its own: left 29 and width 29 end at 1 + 1 = 2, though 58
    // twips at once would give 3.
    return QRect(unitsFromTwips(left), unitsFromTwips(top), unitsFromTwips(width), unitsFromTwips(height));
}

void placeTwips(QWidget &widget, int left, int top, int width, int height)
{
    widget.setGeometry(rectFromTwips(left, top, width, height));
}

void resizeClientTwips(QWidget &window, int width, int height)
{
    window.resize(unitsFromTwips(width), unitsFromTwips(height));
}

} // namespace tombola
