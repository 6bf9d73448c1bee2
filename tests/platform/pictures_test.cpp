// Loading pictures: every format from files the test writes itself, and
// files that are damaged, mislabelled or claim huge dimensions.
#include "platform/pictures.h"

#include "support/pixels.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace tombola {
namespace {

class PictureFiles : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray encode(const QImage &image, const char *format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
        return bytes;
    }

    static QImage sample()
    {
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        for (int y = 0; y < 5; ++y)
            image.setPixelColor(6, y, QColor(20, 20, 220));
        return image;
    }

    QTemporaryDir m_folder;
};

using testing::near;

// A GIF of one pixel in two frames: red, then blue. Each frame's data is the
// LZW codes clear, colour index, end, at two bits a code plus one.
QByteArray twoFrameGif()
{
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += QByteArray("\xff\x00\x00\x00\x00\xff", 6); // palette: red, blue
    gif += QByteArray("!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (char code : {'\x44', '\x4c'}) {
        gif += QByteArray("!\xf9\x04\x00\x0a\x00\x00\x00", 8);
        gif += QByteArray(",\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif += QByteArray("\x02\x02", 2) + code + QByteArray("\x01\x00", 2);
    }
    gif += ';';
    return gif;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(data.size(), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return chunk + body + crc;
}

// Valid headers that claim a picture of 60000 x 60000 pixels.
QByteArray hugePng()
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(60000, header.data());
    qToBigEndian<quint32>(60000, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
           + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))
           + pngChunk("IEND", QByteArray());
}

QByteArray hugeBmp()
{
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54 + 16, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(60000, bmp.data() + 18);
    qToLittleEndian<qint32>(60000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    return bmp + QByteArray(16, '\x7f');
}

QByteArray hugeGif()
{
    QByteArray gif = twoFrameGif();
    for (int offset : {6, 8, 13 + 6 + 19 + 8 + 5, 13 + 6 + 19 + 8 + 7})
        qToLittleEndian<quint16>(60000, gif.data() + offset);
    return gif;
}

// A real JPEG whose frame header then claims 60000 x 60000 pixels.
QByteArray hugeJpeg(const QByteArray &jpeg)
{
    QByteArray bytes = jpeg;
    const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    EXPECT_GT(frame, 0) << "no baseline frame header";
    if (frame > 0) {
        qToBigEndian<quint16>(60000, bytes.data() + frame + 5);
        qToBigEndian<quint16>(60000, bytes.data() + frame + 7);
    }
    return bytes;
}

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(PictureFiles, EachFormatLoadsAtItsNaturalSize)
{
    struct Case { const char *format; const char *name; int tolerance; };
    const Case cases[] = {
        {"bmp", "picture.BMP", 0},
        {"png", "picture.png", 0},
        {"jpeg", "picture.JPG", 40},
        {"ico", "picture.Ico", 0},
    };
    for (const Case &c : cases) {
        const PicturePtr picture = loadPictureFile(write(c.name, encode(sample(), c.format)));
        ASSERT_TRUE(picture) << c.format;
        EXPECT_EQ(picture->size(), QSize(7, 5)) << c.format;
        EXPECT_TRUE(near(picture->image().pixelColor(1, 2), QColor(200, 40, 40), c.tolerance)) << c.format;
        EXPECT_TRUE(near(picture->image().pixelColor(6, 2), QColor(20, 20, 220), c.tolerance + 40))
            << c.format;
    }
}

TEST_F(PictureFiles, AnAnimationShowsItsFirstFrame)
{
    const PicturePtr picture = loadPictureFile(write(QStringLiteral("moving.gif"), twoFrameGif()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(1, 1));
    EXPECT_EQ(picture->image().pixelColor(0, 0), QColor(255, 0, 0));
}

TEST_F(PictureFiles, TheContentDecidesNotTheName)
{
    const PicturePtr png = loadPictureFile(write(QStringLiteral("really-a-png.bmp"), encode(sample(), "png")));
    EXPECT_EQ(png->size(), QSize(7, 5));
    const PicturePtr gif = loadPictureFile(write(QStringLiteral("really-a-gif.jpg"), twoFrameGif()));
    EXPECT_EQ(gif->size(), QSize(1, 1));
}

TEST_F(PictureFiles, WhatIsNoPictureFails)
{
    const QByteArray png = encode(sample(), "png");
    const QByteArray bmp = encode(sample(), "bmp");
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"empty.bmp", QByteArray()},
        {"text.jpg", QByteArray("this is a letter, not a picture\n")},
        {"cut.png", png.left(png.size() / 2)},
        {"header-only.bmp", bmp.left(20)},
        {"gif-header.gif", QByteArray("GIF89a")},
        {"broken-palette.gif", twoFrameGif().left(16)},
        // A picture format outside those a card takes.
        {"portable.bmp", QByteArray("P6\n2 2\n255\n") + QByteArray(12, '\x40')},
        {"drawing.png", QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>")},
    };
    for (const Case &c : cases)
        EXPECT_THROW(loadPictureFile(write(c.name, c.bytes)), PlatformFailure) << c.name;
    EXPECT_THROW(loadPictureFile(m_folder.filePath(QStringLiteral("missing.bmp"))), PlatformFailure);
    EXPECT_THROW(loadPictureFile(m_folder.path()), PlatformFailure);
}

// A named pipe or a device can sit behind a name like a picture's; opening
// one would block for good (the test's time limit catches that).
TEST_F(PictureFiles, WhatIsNoRegularFileFailsAtOnce)
{
    const QString pipe = m_folder.filePath(QStringLiteral("pipe.gif"));
    ASSERT_EQ(0, mkfifo(QFile::encodeName(pipe).constData(), 0600));
    const QString linkToPipe = m_folder.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));
    const QString linkToDevice = m_folder.filePath(QStringLiteral("zero.bmp"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), linkToDevice));
    for (const QString &name : {pipe, linkToPipe, linkToDevice})
        EXPECT_THROW(loadPictureFile(name), PlatformFailure) << name.toStdString();

    // A link to a real picture still loads.
    const QString picture = write("real.png", encode(sample(), "png"));
    const QString linkToPicture = m_folder.filePath(QStringLiteral("alias.png"));
    ASSERT_TRUE(QFile::link(picture, linkToPicture));
    EXPECT_EQ(sample().size(), loadPictureFile(linkToPicture)->size());
}

TEST_F(PictureFiles, HugeClaimedDimensionsFailWithoutTheMemory)
{
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"huge.png", hugePng()},
        {"huge.bmp", hugeBmp()},
        {"huge.gif", hugeGif()},
        {"huge.jpg", hugeJpeg(encode(sample(), "jpeg"))},
    };
    const long before = peakMemoryKb();
    for (const Case &c : cases)
        EXPECT_THROW(loadPictureFile(write(c.name, c.bytes)), PlatformFailure) << c.name;
    // 60000 x 60000 pixels would take over 13 GB.
    EXPECT_LT(peakMemoryKb() - before, 64 * 1024);
}

TEST(ResourcePictures, SharedByEveryCallerAbsentIsEmpty)
{
    EXPECT_EQ(resourcePicture(QStringLiteral("no-such-picture")), nullptr);
    const PicturePtr printer = resourcePicture(QStringLiteral("printer"));
    ASSERT_TRUE(printer);
    EXPECT_FALSE(printer->size().isEmpty());
    EXPECT_EQ(resourcePicture(QStringLiteral("printer")).get(), printer.get());
}

} // namespace
} // namespace tombola
