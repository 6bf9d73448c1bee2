// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace tombola {

// A font as the windows name it: face, size in points, bold, italic.
struct FontSpec
{
    QString face;
    float size = 8.25f;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// The Qt font for a face the windows ask for ("Courier", "Verdana",
// "Comic Sans MS", "Arial"), naming installed substitutes of similar metrics
// explicitly; an unknown or empty face falls back to the platform default.
QFont makeFont(const FontSpec &wanted);

// The font as the controls draw it on the device: its point size taken at
// 96 window units per inch, whatever the screen says.
QFont unitFont(const FontSpec &wanted, const QPaintDevice &device);

} // namespace tombola
