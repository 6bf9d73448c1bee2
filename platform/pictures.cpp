#include "platform/pictures.h"

#include "platform/pictureformats.h"
#include "platform/regularfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <system_error>

namespace tombola {

namespace {

std::string describe(const std::filesystem::path &file)
{
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

[[noreturn]] void refuse(const char *why, const std::filesystem::path &file)
{
    throw PlatformFailure(std::string(why) + ": " + describe(file));
}

// Every read fails once the caller has given up waiting, which ends a
// decoder at its next read.
class CancellableBuffer : public QBuffer
{
public:
    CancellableBuffer(const QByteArray &bytes, const std::atomic<bool> &cancelled) : m_cancelled(cancelled)
    {
        setData(bytes);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_cancelled.load())
            return -1;
        return QBuffer::readData(data, maxSize);
    }

private:
    const std::atomic<bool> &m_cancelled;
};

QByteArray readPictureBytes(const std::filesystem::path &file, const std::atomic<bool> &cancelled)
{
    // Only a regular file (or a link to one) is read: reading a named
    // pipe, or a device behind a link named like a picture, would block or
    // never end. What is opened is what is checked, without waiting on it.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        refuse("not a file", file);
    const FileHandle in = openRegularFile(file);
    if (!in)
        refuse("not a file", file);
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > std::uintmax_t(kMaxPictureFileBytes))
        refuse("file too large", file);
    QByteArray bytes;
    bytes.reserve(qsizetype(size) + 1);
    constexpr qsizetype kChunk = 1 << 20;
    // In chunks, so that a file that grows meanwhile is still capped.
    while (!std::feof(in.get()) && !std::ferror(in.get()) && !cancelled) {
        const qsizetype used = bytes.size();
        if (used > kMaxPictureFileBytes)
            refuse("file too large", file);
        bytes.resize(used + kChunk);
        const std::size_t got = std::fread(bytes.data() + used, 1, std::size_t(kChunk), in.get());
        bytes.resize(used + qsizetype(got));
    }
    if (std::ferror(in.get()))
        refuse("read error", file);
    if (cancelled)
        refuse("too slow to read", file);
    return bytes;
}

PicturePtr readPicture(const std::filesystem::path &file, const std::atomic<bool> &cancelled)
{
    const QByteArray bytes = readPictureBytes(file, cancelled);
    CancellableBuffer device(bytes, cancelled);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    // The content decides: a PNG named .bmp still loads, a text file named
    // .jpg does not.
    reader.setDecideFormatFromContent(true);
    const PictureCheck check = reader.canRead() ? pictureCheck(reader.format().toLower()) : nullptr;
    if (!check)
        refuse("not a picture", file);

    // A header can claim any size; refuse before the decoder allocates.
    const QSize claimed = reader.size();
    if (claimed.isValid() && pictureTooLarge(claimed))
        refuse("picture too large", file);
    if (const char *problem = check(bytes))
        refuse(problem, file);

    QImage image;
    if (!reader.read(&image) || image.isNull() || pictureTooLarge(image.size()))
        refuse("damaged picture", file);
    // A decoder cut off by the deadline may still hand back a picture.
    if (cancelled)
        refuse("too slow to decode", file);
    return std::make_shared<const Picture>(std::move(image));
}

} // namespace

PicturePtr loadPictureFile(const std::filesystem::path &file, std::chrono::milliseconds deadline)
{
    // Shared with the worker, which goes on after a deadline until its
    // decoder notices the cancel.
    struct Load
    {
        std::atomic<bool> cancelled{false};
        std::promise<PicturePtr> result;
    };
    const auto load = std::make_shared<Load>();
    std::future<PicturePtr> result = load->result.get_future();
    // Qt's own pool: the application waits for its workers when it ends.
    QThreadPool::globalInstance()->start([load, file] {
        try {
            load->result.set_value(readPicture(file, load->cancelled));
        } catch (const PlatformFailure &) {
            load->result.set_exception(std::current_exception());
        } catch (const std::exception &error) {
            // No memory for the file or its pixels, or a file system error.
            load->result.set_exception(std::make_exception_ptr(
                PlatformFailure(std::string("cannot load: ") + error.what() + ": " + describe(file))));
        }
    });
    if (result.wait_for(deadline) != std::future_status::ready) {
        load->cancelled = true;
        refuse("too slow to decode", file);
    }
    return result.get();
}

PicturePtr resourcePicture(const QString &name)
{
    static QHash<QString, PicturePtr> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found.value();
    QFile file(QStringLiteral(":/pictures/%1.png").arg(name));
    // Named format, no guessing: trying the readers in turn would load every
    // image plugin installed, which the program's own pictures never need.
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    PicturePtr picture;
    if (reader.read(&image))
        picture = std::make_shared<const Picture>(std::move(image));
    cache.insert(name, picture);
    return picture;
}

QIcon programIcon()
{
    QIcon icon;
    for (const char *name : {"icon", "icon-64"}) {
        if (const PicturePtr picture = resourcePicture(QLatin1String(name)))
            icon.addPixmap(QPixmap::fromImage(picture->image()));
    }
    return icon;
}

} // namespace tombola
