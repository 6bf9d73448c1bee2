// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace tombola::remote {

// The text as a QR code (libqrencode, error correction M), each module
// `module` pixels square, with the four-module quiet zone around it; a null
// image when the text does not fit a QR code.
QImage qrImage(const QString &text, int module);

} // namespace tombola::remote
