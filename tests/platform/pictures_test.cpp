// SPDX-License-Identifier: GPL-3.0-or-later
// Loading pictures: every format from files the test writes itself, and
// files that are damaged, cut short, mislabelled, claim huge dimensions or
// take too long to decode.
#include "platform/pictures.h"
#include "support/picture_fixtures.h"

#include "support/pixels.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>

namespace tombola {
namespace {

using testing::largeProgressiveJpeg;
using testing::progressiveJpeg;
using testing::repeatLastScan;

std::filesystem::path onDisk(const QString &path)
{
    return QFileInfo(path).filesystemFilePath();
}

// Why the file failed to load, or "" when it loaded.
std::string failureOf(const std::filesystem::path &file)
{
    try {
        loadPictureFile(file);
    } catch (const PlatformFailure &failure) {
        return failure.what();
    }
    return std::string();
}

class PictureFiles : public ::testing::Test
{
protected:
    std::filesystem::path write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return onDisk(path);
    }
    std::filesystem::path path(const QString &name) const { return onDisk(m_folder.filePath(name)); }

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

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += char(value);
    return bytes;
}

// 40 x 30 pixels, each of its own colour, so that no row can pass for
// another.
QImage gradient()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, 128));
    return image;
}

// The picture in greys as a GIF: a palette of 256 greys, and codes of 9 bits
// with a clear code every 254 pixels, so that the code size never grows.
QByteArray greyGif(const QImage &image)
{
    QByteArray gif("GIF89a", 6);
    const auto put16 = [&gif](int value) {
        gif += char(value & 0xff);
        gif += char(value >> 8);
    };
    put16(image.width());
    put16(image.height());
    gif += bytesOf({0xf7, 0, 0});
    for (int grey = 0; grey < 256; ++grey)
        gif += QByteArray(3, char(grey));
    gif += ',';
    put16(0);
    put16(0);
    put16(image.width());
    put16(image.height());
    gif += bytesOf({0, 8});
    QByteArray codes;
    quint32 bits = 0;
    int held = 0;
    const auto putCode = [&](int code) {
        bits |= quint32(code) << held;
        for (held += 9; held >= 8; held -= 8) {
            codes += char(bits & 0xff);
            bits >>= 8;
        }
    };
    putCode(256);
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            putCode(qGray(image.pixel(x, y)));
            if (++sinceClear == 254) {
                putCode(256);
                sinceClear = 0;
            }
        }
    }
    putCode(257);
    if (held > 0)
        codes += char(bits & 0xff);
    for (qsizetype pos = 0; pos < codes.size(); pos += 255) {
        const QByteArray block = codes.mid(pos, 255);
        gif += char(block.size()) + block;
    }
    return gif + bytesOf({0, ';'});
}

// An icon file whose entries are PNG files of 40 x 30 pixels.
QByteArray pngIcon(const QList<QByteArray> &entries)
{
    QByteArray icon(6 + 16 * entries.size(), '\0');
    qToLittleEndian<quint16>(1, icon.data() + 2);
    qToLittleEndian<quint16>(entries.size(), icon.data() + 4);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        char *entry = icon.data() + 6 + 16 * i;
        entry[0] = 40;
        entry[1] = 30;
        qToLittleEndian<quint16>(1, entry + 4);
        qToLittleEndian<quint16>(32, entry + 6);
        qToLittleEndian<quint32>(entries[i].size(), entry + 8);
        qToLittleEndian<quint32>(icon.size(), entry + 12);
        icon += entries[i];
    }
    return icon;
}

// An 8-bit RLE bitmap of 8 x 4 pixels in two colours, from its code stream.
QByteArray rleBitmap(const QByteArray &stream)
{
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54 + 8 + stream.size(), bmp.data() + 2);
    qToLittleEndian<quint32>(54 + 8, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(8, bmp.data() + 18);
    qToLittleEndian<qint32>(4, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(8, bmp.data() + 28);
    qToLittleEndian<quint32>(1, bmp.data() + 30);
    qToLittleEndian<quint32>(stream.size(), bmp.data() + 34);
    qToLittleEndian<quint32>(2, bmp.data() + 46);
    return bmp + bytesOf({0x20, 0x40, 0x60, 0, 0xff, 0xff, 0xff, 0}) + stream;
}

TEST_F(PictureFiles, EachFormatLoadsAtItsNaturalSize)
{
    struct Case
    {
        const char *format;
        const char *name;
        int tolerance;
    };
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
    const PicturePtr png
        = loadPictureFile(write(QStringLiteral("really-a-png.bmp"), encode(sample(), "png")));
    EXPECT_EQ(png->size(), QSize(7, 5));
    const PicturePtr gif = loadPictureFile(write(QStringLiteral("really-a-gif.jpg"), twoFrameGif()));
    EXPECT_EQ(gif->size(), QSize(1, 1));
}

TEST_F(PictureFiles, WhatIsNoPictureFails)
{
    const QByteArray png = encode(sample(), "png");
    const QByteArray bmp = encode(sample(), "bmp");
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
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
    EXPECT_THROW(loadPictureFile(path(QStringLiteral("missing.bmp"))), PlatformFailure);
    EXPECT_THROW(loadPictureFile(onDisk(m_folder.path())), PlatformFailure);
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
        EXPECT_THROW(loadPictureFile(onDisk(name)), PlatformFailure) << name.toStdString();

    // A link to a real picture still loads.
    write("real.png", encode(sample(), "png"));
    const QString linkToPicture = m_folder.filePath(QStringLiteral("alias.png"));
    ASSERT_TRUE(QFile::link(m_folder.filePath(QStringLiteral("real.png")), linkToPicture));
    EXPECT_EQ(sample().size(), loadPictureFile(onDisk(linkToPicture))->size());
}

TEST_F(PictureFiles, HugeClaimedDimensionsFailWithoutTheMemory)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"huge.png", hugePng()},
        {"huge.bmp", hugeBmp()},
        {"huge.gif", hugeGif()},
        {"huge.jpg", hugeJpeg(encode(sample(), "jpeg"))},
    };
    const long before = peakMemoryKb();
    for (const Case &c : cases)
        EXPECT_THROW(loadPictureFile(write(c.name, c.bytes)), PlatformFailure) << c.name;
    // Larger than any picture a card takes: refused before it is read. The
    // file holds no data blocks, so it takes no room on the disk either.
    const std::filesystem::path huge = write(QStringLiteral("huge-file.bmp"), hugeBmp());
    std::filesystem::resize_file(huge, std::uintmax_t(1) << 30);
    EXPECT_THROW(loadPictureFile(huge), PlatformFailure);
    // 60000 x 60000 pixels would take over 13 GB.
    EXPECT_LT(peakMemoryKb() - before, 64 * 1024);
}

// A file cut anywhere fails, whatever its format; each loads whole, so the
// cut alone decides.
TEST_F(PictureFiles, AFileCutShortFailsWhateverItsFormat)
{
    const QImage picture = gradient();
    const QByteArray png = encode(picture, "png");
    struct Case
    {
        const char *name;
        QByteArray whole;
    };
    const Case cases[] = {
        {"cut24.bmp", encode(picture.convertToFormat(QImage::Format_RGB888), "bmp")},
        {"cut8.bmp", encode(picture.convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"cut.png", png},
        {"cut.jpg", encode(picture, "jpeg")},
        {"cut-progressive.jpg", progressiveJpeg(picture)},
        {"cut.gif", greyGif(picture)},
        {"cut.ico", encode(picture, "ico")},
        {"cut-png.ico", pngIcon({png})},
        // Cut in its second entry, the first one, which is shown, stays whole.
        {"cut-second.ico", pngIcon({png, png})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadPictureFile(write(c.name, c.whole))->size(), picture.size());
        const qsizetype size = c.whole.size();
        for (const qsizetype kept : {size / 4, size / 2, size * 9 / 10, size - 1})
            EXPECT_THROW(loadPictureFile(write(c.name, c.whole.left(kept))), PlatformFailure)
                << kept << " of " << size << " bytes";
    }
}

// Qt's reader leaves the pixels that an RLE stream jumps over or never
// reaches as the memory held them.
TEST_F(PictureFiles, AnRleBitmapLoadsOnlyWhenItSetsEveryPixel)
{
    const QByteArray line = bytesOf({8, 1, 0, 0});
    const QByteArray end = bytesOf({0, 1});
    struct Case
    {
        const char *name;
        QByteArray stream;
        bool loads;
    };
    const Case cases[] = {
        {"runs", line.repeated(4) + end, true},
        {"the end closes the last line", line.repeated(3) + bytesOf({8, 1}) + end, true},
        {"literal pixels", (bytesOf({0, 8}) + QByteArray(8, '\1') + bytesOf({0, 0})).repeated(4) + end, true},
        {"ends after two lines", line.repeated(2) + end, false},
        {"short lines", bytesOf({3, 1, 0, 0}) + line.repeated(3) + end, false},
        {"jumps over pixels", line + bytesOf({0, 2, 0, 3}) + end, false},
        {"no end", line.repeated(4), false},
        {"cut in literal pixels", line.repeated(3) + bytesOf({0, 8, 1, 1}), false},
    };
    for (const Case &c : cases) {
        const std::filesystem::path file = write(QStringLiteral("rle.bmp"), rleBitmap(c.stream));
        if (c.loads) {
            const PicturePtr picture = loadPictureFile(file);
            EXPECT_EQ(picture->size(), QSize(8, 4)) << c.name;
            EXPECT_EQ(picture->image().pixel(7, 3), qRgb(255, 255, 255)) << c.name;
        } else {
            EXPECT_THROW(loadPictureFile(file), PlatformFailure) << c.name;
        }
    }
}

// As a user found it: 8000 x 4000 pixels with one scan repeated 20000 times,
// which took Qt's reader well over a minute.
TEST_F(PictureFiles, AJpegOfThousandsOfScansFailsBeforeDecoding)
{
    EXPECT_THAT(failureOf(write("scans.jpg", repeatLastScan(largeProgressiveJpeg(), 20000))),
                ::testing::HasSubstr("too many scans"));
    // A few dozen scans are still a picture.
    const PicturePtr tuned
        = loadPictureFile(write("tuned.jpg", repeatLastScan(progressiveJpeg(gradient()), 50)));
    EXPECT_EQ(tuned->size(), QSize(40, 30));
}

// Under the cap on scans, yet each added scan refines every coefficient of
// 32 million pixels once more: seconds of decoding.
TEST_F(PictureFiles, APictureTooSlowToDecodeFailsAtTheDeadline)
{
    const std::filesystem::path file = write("slow.jpg", repeatLastScan(largeProgressiveJpeg(), 80));
    QElapsedTimer clock;
    clock.start();
    EXPECT_THAT(failureOf(file), ::testing::HasSubstr("too slow"));
    EXPECT_LT(clock.elapsed(), kPictureDeadline.count() + 500);
}

// Qt decodes such a name with replacement characters, which name no file;
// the loader opens the file by the bytes of its name.
TEST_F(PictureFiles, ANameThatIsNotValidTextStillOpens)
{
    if (!std::is_same_v<std::filesystem::path::value_type, char>)
        GTEST_SKIP() << "file names here are always text";
    const std::filesystem::path file = onDisk(m_folder.path()) / std::string("\xff\xfe.bmp");
    {
        std::ofstream out(file, std::ios::binary);
        const QByteArray bytes = encode(sample(), "bmp");
        if (!out.write(bytes.constData(), bytes.size()))
            GTEST_SKIP() << "this file system refuses names that are not valid UTF-8";
    }
    EXPECT_FALSE(QFile::exists(QFileInfo(file).filePath()));
    EXPECT_EQ(loadPictureFile(file)->size(), sample().size());
    // Nor could the temporary folder remove it by its decoded name.
    std::filesystem::remove(file);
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
