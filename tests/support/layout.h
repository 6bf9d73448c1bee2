// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <gtest/gtest.h>

namespace tombola::testing {

// A layout rectangle typed in twips, as the window units of 15 twips that
// the windows place their controls in; the design puts every control on
// whole units.
inline QRect designRect(int left, int top, int width, int height)
{
    EXPECT_EQ(0, left % 15 + top % 15 + width % 15 + height % 15)
        << left << ", " << top << ", " << width << ", " << height << " is not on whole window units";
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace tombola::testing
