// Systems without X11: the desktop groups the windows by the program's
// desktop file name, which Qt passes on.
#include "platform/windowclass.h"

#include <QString>

namespace tombola {

void setWindowClass(const QString &) {}

} // namespace tombola
