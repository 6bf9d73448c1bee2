#pragma once

#include <QPalette>

namespace tombola {

// The light desktop palette the windows were drawn against: light grey
// dialogs and buttons (239, 239, 239), black text, white boxes. Where a
// window fixes a colour of its own, it takes the colours that go with it
// from here rather than from the desktop, so that a dark desktop palette
// never puts light text on the light colours a window fixes.
const QPalette &lightPalette();

} // namespace tombola
