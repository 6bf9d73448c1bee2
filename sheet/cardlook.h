#pragma once

#include "platform/fonts.h"

#include <QColor>

// The colours and measures of a card, which the designer's preview card and
// the six cards of the sheet window share, and the other colours of the two
// windows. Layout positions are in twips, run-time positions in window units.
namespace tombola::look {

// Both windows' background.
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);

// A card: its outline, the ring around its serial number, the serial number
// and the publisher's web address (also the designer's link to it).
inline const QColor kFrameColor(224, 224, 224);
inline const QColor kCircleColor(192, 192, 192);
inline const QColor kSerialColor(128, 128, 128);
inline const QColor kWebColor(0, 0, 255);
// The serial number's and the web address's fonts.
inline const FontSpec kSerialFont{QStringLiteral("Comic Sans MS"), 8.25f, true, false};
inline const FontSpec kWebFont{QStringLiteral("Verdana"), 8.25f, false, false};
// The outlines are this many pixels wide.
inline constexpr int kOutlineWidth = 2;
// The number cells are squares of this side, one every kCellPitch across and
// down: 225 twips between neighbours.
inline constexpr int kCellSide = 495;
inline constexpr int kCellPitch = 720;

// The preview picture's home on the designer, in window units: the sheet's
// pictures move by the preview picture's distance from it.
inline constexpr float kPreviewHomeLeft = 16;
inline constexpr float kPreviewHomeTop = 64;

// The designer's panels, headings and buttons, and its link while the
// pointer is over it.
inline const QColor kGreen(13, 94, 17);
inline const QColor kRed(192, 0, 0);
inline const QColor kSilver(192, 192, 192);
inline const QColor kButtonColor(224, 224, 224);
inline const QColor kLinkLit(255, 0, 0);

// The sheet window's print button.
inline const QColor kPrintButtonColor(192, 192, 192);

} // namespace tombola::look
