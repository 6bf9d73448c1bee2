// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

namespace tombola::sheetlayout {
namespace {

TEST(SheetLayout, FramesAndWebLabelsAreNumberedAsOnThePage)
{
    // Card 1 is index 0; frames Shape1..Shape6 and lblWeb(0..5) by card index.
    struct Case
    {
        int card;
        int frame;
        int web;
    };
    // Frames follow the cards except for the first two, which are swapped. Web labels number the
    // cards of even index first and then the odd ones: card 4 has label 4 / 2 = 2, card 3 has 3 +
    // 3 / 2 = 4.
    const Case cases[] = {{0, 2, 0}, {1, 1, 3}, {2, 3, 1}, {3, 4, 4}, {4, 5, 2}, {5, 6, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(frameNumber(c.card), c.frame);
        EXPECT_EQ(frameCard(c.frame), c.card);
        EXPECT_EQ(webIndex(c.card), c.web);
        EXPECT_EQ(webCard(c.web), c.card);
    }
}

TEST(SheetLayout, BadIndicesAreRefused)
{
    // -1 and 6 lie just outside 0..5; the two extremes would catch arithmetic done on an index
    // before it is checked.
    for (int bad : {-1, 6, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(cardFrame(bad), std::out_of_range);
        EXPECT_THROW(serialLabel(bad), std::out_of_range);
        EXPECT_THROW(numberCell(bad, 0, 0), std::out_of_range);
        EXPECT_THROW(frameNumber(bad), std::out_of_range);
        EXPECT_THROW(webCard(bad), std::out_of_range);
    }
    // Frames count from 1, so 6 is a valid frame and the bounds are tried apart from the loop
    // above.
    EXPECT_THROW(frameCard(0), std::out_of_range);
    EXPECT_THROW(frameCard(7), std::out_of_range);
    // One index at a time is out of range, so each needs a check of its own.
    EXPECT_THROW(numberCell(0, 3, 0), std::out_of_range);
    EXPECT_THROW(numberCell(0, -1, 0), std::out_of_range);
    EXPECT_THROW(numberCell(0, 0, 9), std::out_of_range);
    EXPECT_THROW(numberCell(0, 0, -1), std::out_of_range);
}

// The design page spans 360..15195 across and 30..10245 down, inside the
// client area, and every position is a whole number of window units.
TEST(SheetLayout, PageLiesInsideTheClientAreaOnWholeUnits)
{
    std::vector<TwipRect> rects{printButton()};
    for (int k = 0; k < 6; ++k) {
        for (const TwipRect &r :
             {cardFrame(k), picture(k), serialCircle(k), serialLabel(k), phrase(k), webLabel(k)})
            rects.push_back(r);
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 9; ++c)
                rects.push_back(numberCell(k, row, c));
    }
    // Starting from inverted extremes, the first rectangle sets all four edges.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const TwipRect &r : rects) {
        // 15 twips make one window unit; a remainder would have to be rounded and would shift the
        // item.
        EXPECT_EQ(r.left % 15, 0);
        EXPECT_EQ(r.top % 15, 0);
        EXPECT_EQ(r.width % 15, 0);
        EXPECT_EQ(r.height % 15, 0);
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.left + r.width);
        bottom = std::max(bottom, r.top + r.height);
    }
    // Exact edges, not mere limits: moving the outermost item on a side inwards fails too.
    EXPECT_EQ(left, 360);
    EXPECT_EQ(top, 30);
    EXPECT_EQ(right, 15195);
    EXPECT_EQ(bottom, 10245);
    EXPECT_LE(right, kClientWidth);
    EXPECT_LE(bottom, kClientHeight);
}

} // namespace
} // namespace tombola::sheetlayout
