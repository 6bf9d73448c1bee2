#include "platform/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace tombola {

namespace {

// 128 MB of 32-bit pixels, the most Qt's readers allocate by default.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = qint64(32) * 1024 * 1024;

bool isAcceptedFormat(const QByteArray &format)
{
    static const QByteArray accepted[] = {"bmp", "gif", "ico", "jpeg", "jpg", "png"};
    for (const QByteArray &name : accepted) {
        if (format == name)
            return true;
    }
    return false;
}

} // namespace

PicturePtr loadPictureFile(const QString &fileName)
{
    // Only a regular file (or a link to one) is opened: reading a named
    // pipe, or a device behind a link named like a picture, would block or
    // never end.
    if (!QFileInfo(fileName).isFile())
        throw PlatformFailure("not a file: " + fileName.toStdString());
    QImageReader reader(fileName);
    // The content decides: a PNG named .bmp still loads, a text file named
    // .jpg does not.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || !isAcceptedFormat(reader.format().toLower()))
        throw PlatformFailure("not a picture: " + fileName.toStdString());

    // A header can claim any size; refuse before the decoder allocates.
    const QSize claimed = reader.size();
    const auto tooLarge = [](QSize size) {
        return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
               || qint64(size.width()) * size.height() > kMaxPicturePixels;
    };
    if (claimed.isValid() && tooLarge(claimed))
        throw PlatformFailure("picture too large: " + fileName.toStdString());

    QImage image;
    if (!reader.read(&image) || image.isNull() || tooLarge(image.size()))
        throw PlatformFailure("damaged picture: " + fileName.toStdString());
    return std::make_shared<const Picture>(std::move(image));
}

PicturePtr resourcePicture(const QString &name)
{
    static QHash<QString, PicturePtr> cache;
    auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found.value();
    PicturePtr picture;
    const QString path = QStringLiteral(":/pictures/%1.png").arg(name);
    if (QFile::exists(path)) {
        try {
            picture = loadPictureFile(path);
        } catch (const PlatformFailure &) {
            picture = nullptr;
        }
    }
    cache.insert(name, picture);
    return picture;
}

QIcon programIcon()
{
    QIcon icon;
    for (const char *name : {"icon", "icon-64", "icon-256"}) {
        if (const PicturePtr picture = resourcePicture(QLatin1String(name)))
            icon.addPixmap(QPixmap::fromImage(picture->image()));
    }
    return icon;
}

} // namespace tombola
