// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the sheet window tests share: the designer's default style with a
// plain red picture, whose pixels a test can tell from everything else.

#include "designer/defaultstyle.h"
#include "sheet/cardstyle.h"
#include "support/fake_platform.h"
#include "support/layout.h"
#include "support/scripted_random.h"

namespace tombola::testing {

inline CardStyle designerDefaults()
{
    CardStyle style = defaultCardStyle();
    style.picture = solidPicture(233, 217);
    return style;
}

} // namespace tombola::testing
