// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "remote/phonenetwork.h"

#include <QImage>

namespace tombola::remote {

// The QR code's modules (PhoneNetwork::qrCode) as a picture, each module
// `module` pixels square, with the four-module quiet zone around it; a null
// image for a code of no modules.
QImage qrImage(const QrModules &code, int module);

} // namespace tombola::remote
