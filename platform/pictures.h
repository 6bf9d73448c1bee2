#pragma once

#include "platform/platform.h"

namespace tombola {

// Reads an icon, bitmap, GIF, JPEG or PNG file by its content, whatever its
// name says; the first frame of an animation. Throws PlatformFailure, also
// for a picture too large to hold, before reading its pixels.
PicturePtr loadPictureFile(const QString &fileName);

} // namespace tombola
