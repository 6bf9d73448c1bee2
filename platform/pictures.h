#pragma once

#include "platform/platform.h"

namespace tombola {

// Pictures larger than this are refused before any pixel is read.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = qint64(32) * 1024 * 1024;

// Reads an icon, bitmap, GIF, JPEG or PNG file by its content, whatever its
// name says; the first frame of an animation. Throws PlatformFailure.
PicturePtr loadPictureFile(const QString &fileName);

} // namespace tombola
