// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"

#include <QIcon>
#include <QString>

#include <chrono>
#include <filesystem>

namespace tombola {

// How long reading and decoding one picture file may take. The window that
// asked waits for it, so a file that needs longer is refused like a damaged
// one.
inline constexpr std::chrono::milliseconds kPictureDeadline{800};

// Reads an icon, bitmap, GIF, JPEG or PNG file by its content, whatever its
// name says; the first frame of an animation. The file is opened by the
// name as the file system holds it, so a name that is not valid text opens
// too. The file is read once into memory and decoded on a worker thread.
// Throws PlatformFailure for a file that is no picture, is damaged or cut
// short, claims a picture too large to hold (before reading its pixels), or
// is not decoded within the deadline.
PicturePtr loadPictureFile(const std::filesystem::path &file,
                           std::chrono::milliseconds deadline = kPictureDeadline);

// A picture that ships with the program (":/pictures/NAME.png"), shared by
// every caller; empty when there is no such picture.
PicturePtr resourcePicture(const QString &name);

// The program's icon for its windows: the 16 x 16 window icon with a larger
// drawing of it. Desktops take the larger sizes from the installed icons;
// carrying the 256-pixel one too would cost a megabyte at start.
QIcon programIcon();

} // namespace tombola
