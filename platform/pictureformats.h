#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QtGlobal>

// The checks of the picture formats a card takes, apart from the loading
// that runs them: each walks a whole file in memory and finds what Qt's own
// reader would pass over (a file cut short, pixels never set, a decode that
// would take minutes).

namespace tombola {

// 128 MB of 32-bit pixels, the most Qt's readers allocate by default.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = qint64(32) * 1024 * 1024;
// An uncompressed 32-bit bitmap of that many pixels with room for its
// headers: no picture a card can take needs a larger file.
inline constexpr qint64 kMaxPictureFileBytes = 4 * kMaxPicturePixels + 1024 * 1024;

// True for a picture larger than any a card may take.
bool pictureTooLarge(QSize size);

// The check of one format: what is wrong with the file (its whole content),
// or null when it is whole.
using PictureCheck = const char *(*)(QByteArrayView file);

// The check for the format Qt's reader names ("bmp", "gif", "ico", "jpeg",
// "jpg", "png", in lower case), or null for a format a card does not take.
PictureCheck pictureCheck(QByteArrayView format);

} // namespace tombola
