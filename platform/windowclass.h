#pragma once

class QString;

namespace tombola {

// Gives every window that the program opens from now on the window class
// NAME, which desktops match against a desktop entry's StartupWMClass to
// group the windows under that entry: on X11 the WM_CLASS property (NAME as
// both instance and class), elsewhere nothing. Call it once, before the
// first window is created.
void setWindowClass(const QString &name);

} // namespace tombola
