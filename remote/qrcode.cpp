// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/qrcode.h"

#include <QPainter>

namespace tombola::remote {

// Module (0, 0) lands at pixel (4 * module, 4 * module), past the quiet zone. A code 21 modules
// wide at 3 pixels each gives a side of (21 + 8) * 3 = 87.
QImage qrImage(const QrModules &code, int module)
{
    const int width = code.width;
    // The product is taken in qsizetype, so that a large width cannot overflow int.
    if (width < 1 || module < 1 || code.dark.size() != qsizetype(width) * width)
        return {};
    constexpr int kQuiet = 4;
    const int side = (width + 2 * kQuiet) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code.dark[qsizetype(y) * width + x] != 0)
                painter.fillRect((x + kQuiet) * module, (y + kQuiet) * module, module, module, Qt::black);
    return image;
}

} // namespace tombola::remote
