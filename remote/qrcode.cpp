// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/qrcode.h"

#include <qrencode.h>

#include <QPainter>

#include <memory>

namespace tombola::remote {

QImage qrImage(const QString &text, int module)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || module < 1)
        return {};
    constexpr int kQuiet = 4;
    const int width = code->width;
    const int side = (width + 2 * kQuiet) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if ((code->data[y * width + x] & 1U) != 0)
                painter.fillRect((x + kQuiet) * module, (y + kQuiet) * module, module, module, Qt::black);
    return image;
}

} // namespace tombola::remote
