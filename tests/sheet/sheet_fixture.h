#pragma once

// What the sheet window tests share: a style like the designer's defaults,
// a scripted random source, and layout rectangles typed in twips.

#include "generation/random.h"
#include "sheet/cardstyle.h"
#include "support/fake_platform.h"

#include <QRect>

#include <gtest/gtest.h>

namespace tombola::testing {

// Draws always the first number left in the pool, so the bands come out in
// ascending order.
class FirstInPool : public RandomSource
{
public:
    void reseedFromClock() override { ++reseeds; }
    double uniform() override { return 0.0; }
    int reseeds = 0;
};

inline CardStyle designerDefaults()
{
    CardStyle style;
    style.phrase = QStringLiteral(" B U O N E   F E S T E ");
    style.phraseFont = {QStringLiteral("Courier"), 15, true, true};
    style.phraseColor = QColor(128, 128, 255);
    for (NumberStyle &row : style.rows)
        row = {{QStringLiteral("Courier"), 15, true, true}, QColor(0, 0, 0)};
    style.picture = solidPicture(233, 217);
    return style;
}

// A layout rectangle in twips as window units; every design position is a
// whole number of units.
inline QRect units(int left, int top, int width, int height)
{
    EXPECT_EQ(left % 15, 0);
    EXPECT_EQ(top % 15, 0);
    EXPECT_EQ(width % 15, 0);
    EXPECT_EQ(height % 15, 0);
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace tombola::testing
