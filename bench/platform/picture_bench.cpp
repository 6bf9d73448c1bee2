// SPDX-License-Identifier: GPL-3.0-or-later
// Times loading picture files as the designer does: ordinary pictures of
// several formats and sizes, and files that must be refused (a JPEG whose
// last scan is repeated 20000 times, one with 80 repeats that decodes for
// seconds, a bitmap cut to half). Medians over the runs, in milliseconds.
// With --former the same files also go through Qt's reader alone, as
// pictures were loaded before; there the JPEG of 20000 scans is replaced by
// 200 repeats, since each repeat costs a full pass over its 32 million
// pixels.
//
//   tombola_picture_bench [--former] [RUNS]
#include "platform/pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace tombola;

// Something for the encoders to work on, unlike a flat colour.
QImage patterned(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y * 3) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff);
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        std::fprintf(stderr, "cannot write %s: %s\n", format, qPrintable(writer.errorString()));
    return bytes;
}

// The last scan of a progressive JPEG, repeated before the end marker.
QByteArray withRepeatedLastScan(const QByteArray &jpeg, int times)
{
    const qsizetype scan = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    return jpeg.left(end) + jpeg.mid(scan, end - scan).repeated(times) + jpeg.mid(end);
}

// Pictures were read with Qt's reader straight from the file.
QString formerLoad(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.canRead() || !reader.read(&image))
        return QStringLiteral("refused");
    return QStringLiteral("%1 x %2").arg(image.width()).arg(image.height());
}

QString load(const QString &path)
{
    try {
        const PicturePtr picture = loadPictureFile(QFileInfo(path).filesystemFilePath());
        return QStringLiteral("%1 x %2").arg(picture->size().width()).arg(picture->size().height());
    } catch (const PlatformFailure &failure) {
        const QString why = QString::fromUtf8(failure.what());
        return QStringLiteral("refused (%1)").arg(why.left(why.indexOf(QLatin1Char(':'))));
    }
}

void report(const char *loader, const char *name, qint64 bytes, int runs, const std::function<QString()> &run)
{
    std::vector<double> times;
    QString outcome;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        outcome = run();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-8s %-28s %10lld B  median %8.1f ms  (min %8.1f, max %8.1f)  %s\n", loader, name,
                static_cast<long long>(bytes), times[times.size() / 2], times.front(), times.back(),
                qPrintable(outcome));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool former = false;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--former") == 0)
            former = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }

    const QImage large = patterned(8000, 4000);
    const QImage photo = patterned(4000, 3000);
    const QImage card = patterned(233, 217);
    const QByteArray largeProgressive = encoded(large, "jpeg", true);
    // A flat picture, whose scans are a few bytes each, as in the file a
    // user found: its size stays small however often a scan is repeated.
    QImage flat(8000, 4000, QImage::Format_RGB32);
    flat.fill(qRgb(120, 60, 200));
    const QByteArray flatProgressive = encoded(flat, "jpeg", true);
    const QByteArray bitmap = encoded(patterned(40, 30).convertToFormat(QImage::Format_RGB888), "bmp");
    struct Fixture
    {
        const char *name;
        QByteArray bytes;
        bool slowForFormer;
    };
    const std::vector<Fixture> fixtures = {
        {"card 233x217.png", encoded(card, "png"), false},
        {"card 233x217.jpg", encoded(card, "jpeg"), false},
        {"photo 4000x3000.jpg", encoded(photo, "jpeg"), false},
        {"photo 4000x3000 progr.jpg", encoded(photo, "jpeg", true), false},
        {"photo 4000x3000.bmp", encoded(photo.convertToFormat(QImage::Format_RGB888), "bmp"), false},
        {"photo 4000x3000.png", encoded(photo, "png"), false},
        {"large 8000x4000 progr.jpg", largeProgressive, false},
        {"80 more scans.jpg", withRepeatedLastScan(flatProgressive, 80), false},
        {"20000 more scans.jpg", withRepeatedLastScan(flatProgressive, 20000), true},
        {"bitmap cut to half.bmp", bitmap.left(bitmap.size() / 2), false},
    };

    QTemporaryDir folder;
    for (const Fixture &fixture : fixtures) {
        const QString path = folder.filePath(QString::fromLatin1(fixture.name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fixture.bytes) != fixture.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        report("now", fixture.name, fixture.bytes.size(), runs, [&] { return load(path); });
        // A refused decode goes on until it notices; the next figures are
        // taken without it.
        QThreadPool::globalInstance()->waitForDone();
        if (!former)
            continue;
        if (!fixture.slowForFormer) {
            report("former", fixture.name, fixture.bytes.size(), runs, [&] { return formerLoad(path); });
            continue;
        }
        const QString shorter = folder.filePath(QStringLiteral("200 more scans.jpg"));
        QFile slow(shorter);
        const QByteArray bytes = withRepeatedLastScan(flatProgressive, 200);
        if (!slow.open(QIODevice::WriteOnly) || slow.write(bytes) != bytes.size())
            return 1;
        slow.close();
        report("former", "200 more scans.jpg", bytes.size(), 1, [&] { return formerLoad(shorter); });
    }
    return 0;
}
