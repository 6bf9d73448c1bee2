// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// JPEG files that the picture tests make themselves, among them one that
// decodes for as long as a test needs.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace tombola::testing {

inline QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// 8000 x 4000 pixels, like the file a user found: every scan of it is a pass
// over 32 million pixels.
inline const QByteArray &largeProgressiveJpeg()
{
    static const QByteArray jpeg = [] {
        QImage image(8000, 4000, QImage::Format_RGB32);
        image.fill(QColor(120, 60, 200));
        return progressiveJpeg(image);
    }();
    return jpeg;
}

// The JPEG with its last scan, header and data, repeated `times` times more
// before its end. Inside scan data 0xFF is always followed by 0 or a restart
// code, so the last 0xFF 0xDA starts the last scan; in Qt's progression that
// scan refines every coefficient of the brightness once more.
inline QByteArray repeatLastScan(const QByteArray &jpeg, int times)
{
    const qsizetype start = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    EXPECT_GT(start, 0);
    EXPECT_GT(end, start);
    return jpeg.left(end) + jpeg.mid(start, end - start).repeated(times) + jpeg.mid(end);
}

} // namespace tombola::testing
