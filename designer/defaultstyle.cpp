// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/defaultstyle.h"

#include "platform/pictures.h"

namespace tombola {

CardStyle defaultCardStyle()
{
    const FontSpec courier{QStringLiteral("Courier"), 15.0f, true, true};
    // Members not assigned below keep what CardStyle's own initialization gives them.
    CardStyle style;
    style.phrase = QStringLiteral(" B U O N E   F E S T E ");
    style.phraseFont = courier;
    style.phraseColor = QColor(128, 128, 255);
    // Taken by reference, so the assignment reaches the style's own rows, not copies.
    for (NumberStyle &row : style.rows)
        row = {courier, look::kBlack};
    style.picture = resourcePicture(QStringLiteral("santa"));
    return style;
}

} // namespace tombola
