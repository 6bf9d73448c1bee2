// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The controls the windows are built of, and their stacking.

#include "platform/fonts.h"
#include "platform/graphicbutton.h"
#include "platform/imagebox.h"
#include "platform/label.h"
#include "platform/shape.h"

#include <QWidget>

#include <vector>

namespace tombola {

// Stacks sibling controls so that the first listed is in front and the last
// at the back; controls not listed (buttons, text boxes, lists) stay in
// front of all of them.
void stackFrontToBack(const std::vector<QWidget *> &frontToBack);

} // namespace tombola
