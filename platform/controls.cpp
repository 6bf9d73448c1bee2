// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

namespace tombola {

void stackFrontToBack(const std::vector<QWidget *> &frontToBack)
{
    // Each lower() sends one control behind all its siblings, so lowering in
    // list order leaves the first listed in front of the others and every
    // unlisted sibling in front of them all.
    for (QWidget *widget : frontToBack) {
        if (widget)
            widget->lower();
    }
}

} // namespace tombola
