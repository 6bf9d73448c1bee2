// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include "platform/fontfamilies.h"

#include <QPaintDevice>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tombola {

namespace {

struct FaceSubstitute
{
    const char *face;
    const char *installed;
};

// Installed families of similar metrics, named outright so that whichever
// other font packages come along (CUPS brings one that claims "Courier")
// the output stays the same.
constexpr FaceSubstitute kSubstitutes[] = {
    {"Courier", "Liberation Mono"}, {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},   {"Times New Roman", "Liberation Serif"},
    {"Verdana", "DejaVu Sans"},     {"Comic Sans MS", "Comic Neue"},
};

// Beyond this a glyph no longer fits any window; larger requests are capped.
constexpr float kMaxPointSize = 2048.0f;

} // namespace

QFont makeFont(const FontSpec &wanted)
{
    QFont font;
    const QString face = wanted.face.trimmed();
    if (!face.isEmpty()) {
        QStringList families{face};
        for (const FaceSubstitute &substitute : kSubstitutes) {
            if (face.compare(QLatin1String(substitute.face), Qt::CaseInsensitive) == 0) {
                families = familiesFor(face, QString::fromLatin1(substitute.installed));
                break;
            }
        }
        font.setFamilies(families);
    }
    if (std::isfinite(wanted.size) && wanted.size > 0)
        font.setPointSizeF(std::min(wanted.size, kMaxPointSize));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

// Point sizes mean points at 96 window units per inch whatever the screen
// says, so that a window printed one unit to 15 twips keeps every font at
// its point size on paper.
QFont unitFont(const FontSpec &wanted, const QPaintDevice &device)
{
    QFont font = makeFont(wanted);
    const int dpi = device.logicalDpiY();
    if (dpi > 0 && dpi != 96)
        font.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
    return font;
}

} // namespace tombola
