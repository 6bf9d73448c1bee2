#include "platform/pictures.h"

#include "platform/regularfile.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace tombola {

namespace {

// 128 MB of 32-bit pixels, the most Qt's readers allocate by default.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = qint64(32) * 1024 * 1024;
// An uncompressed 32-bit bitmap of that many pixels with room for its
// headers: no picture a card can take needs a larger file.
constexpr qint64 kMaxFileBytes = 4 * kMaxPicturePixels + 1024 * 1024;
// Each scan of a progressive JPEG passes over the whole picture once more,
// so a file that repeats one small scan thousands of times takes minutes to
// decode. libjpeg's standard progression has 10 scans (6 for grey).
constexpr int kMaxJpegScans = 100;

const char *const kCutShort = "cut short";
constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::string describe(const std::filesystem::path &file)
{
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

[[noreturn]] void refuse(const char *why, const std::filesystem::path &file)
{
    throw PlatformFailure(std::string(why) + ": " + describe(file));
}

bool tooLarge(QSize size)
{
    return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
        || qint64(size.width()) * size.height() > kMaxPicturePixels;
}

// A file held in memory, read with bounds checked by has() first.
class Bytes
{
public:
    explicit Bytes(QByteArrayView data) : m_data(data) {}

    QByteArrayView view() const { return m_data; }
    bool has(qint64 pos, qint64 count) const
    {
        return pos >= 0 && count >= 0 && pos <= m_data.size() && count <= m_data.size() - pos;
    }
    Bytes slice(qint64 pos, qint64 count) const { return Bytes(m_data.sliced(pos, count)); }
    bool startsWith(QByteArrayView prefix) const { return m_data.startsWith(prefix); }

    quint8 u8(qint64 pos) const { return static_cast<quint8>(m_data[pos]); }
    quint16 le16(qint64 pos) const { return qFromLittleEndian<quint16>(m_data.data() + pos); }
    quint32 le32(qint64 pos) const { return qFromLittleEndian<quint32>(m_data.data() + pos); }
    quint16 be16(qint64 pos) const { return qFromBigEndian<quint16>(m_data.data() + pos); }
    quint32 be32(qint64 pos) const { return qFromBigEndian<quint32>(m_data.data() + pos); }

private:
    QByteArrayView m_data;
};

// Bytes of one row of a Windows bitmap: whole 32-bit words.
qint64 dibStride(qint64 width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

qint64 paletteEntries(int bits, qint64 declared)
{
    if (bits > 8)
        return 0;
    const qint64 full = qint64(1) << bits;
    return declared > 0 ? std::min(declared, full) : full;
}

// True when an RLE stream sets every pixel: Qt's reader leaves the pixels
// that a stream jumps over, or stops before, as the memory held them.
bool rleSetsEveryPixel(const Bytes &b, qint64 pos, qint64 width, qint64 rows, int bits)
{
    qint64 x = 0, y = 0;
    while (b.has(pos, 2)) {
        const int count = b.u8(pos), code = b.u8(pos + 1);
        pos += 2;
        if (count > 0) { // a run of one value
            x += count;
            continue;
        }
        switch (code) {
        case 0: // end of line
            if (y < rows && x < width)
                return false;
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return y >= rows || (y == rows - 1 && x >= width);
        case 2: // a jump over pixels
            return false;
        default: { // literal pixels, padded to 16 bits
            const qint64 bytes = (code * bits + 7) / 8;
            pos += bytes + (bytes & 1);
            x += code;
        }
        }
    }
    return false;
}

// Qt's bitmap reader takes a file that ends early, leaving the rows it lacks
// as the memory held them.
const char *bmpProblem(const Bytes &b)
{
    if (!b.has(0, 18) || !b.startsWith("BM"))
        return kCutShort;
    const qint64 dataOffset = b.le32(10);
    const qint64 header = b.le32(14);
    qint64 width = 0, height = 0, colours = 0;
    int bits = 0;
    quint32 compression = 0;
    if (header == 12) { // OS/2 1.x: 16-bit sizes, 3-byte palette entries
        if (!b.has(14, 12))
            return kCutShort;
        width = b.le16(18);
        height = b.le16(20);
        bits = b.le16(24);
    } else if (header >= 40) {
        if (!b.has(14, 40))
            return kCutShort;
        width = qint32(b.le32(18));
        height = qint32(b.le32(22));
        bits = b.le16(28);
        compression = b.le32(30);
        colours = b.le32(46);
    } else {
        return "damaged";
    }
    const qint64 rows = std::abs(height);
    if (width <= 0 || rows == 0 || width > kMaxPictureSide || rows > kMaxPictureSide)
        return "damaged";
    // The pixels follow the headers, the colour masks and the palette, or
    // start where the file header says when that is later.
    const qint64 masks = header == 40 && compression == 3 ? 12 : header == 40 && compression == 6 ? 16 : 0;
    const qint64 palette = (header == 12 ? 3 : 4) * paletteEntries(bits, colours);
    const qint64 pixels = std::max(dataOffset, 14 + header + masks + palette);
    switch (compression) {
    case 0:
    case 3:
    case 6: return b.has(pixels, dibStride(width, bits) * rows) ? nullptr : kCutShort;
    case 1: return bits == 8 && rleSetsEveryPixel(b, pixels, width, rows, 8) ? nullptr : kCutShort;
    case 2: return bits == 4 && rleSetsEveryPixel(b, pixels, width, rows, 4) ? nullptr : kCutShort;
    default: return "unknown compression";
    }
}

// Qt's PNG reader refuses pixel data cut short but not a file that ends
// before its closing chunk.
const char *pngProblem(const Bytes &b)
{
    if (!b.startsWith(kPngSignature))
        return "damaged";
    qint64 pos = kPngSignature.size();
    while (b.has(pos, 12)) {
        // Length, type, data, checksum.
        const qint64 length = b.be32(pos);
        if (length > 0x7fffffff || !b.has(pos, 12 + length))
            return kCutShort;
        if (b.slice(pos + 4, 4).view() == "IEND")
            return nullptr;
        pos += 12 + length;
    }
    return kCutShort;
}

// The pixels an LZW code stream yields, counted up to `wanted`; the codes
// run on from one sub-block to the next. Only the length of each table entry
// is kept, not its colours.
qint64 lzwPixelCount(const std::vector<QByteArrayView> &blocks, int minCodeSize, qint64 wanted)
{
    constexpr int kTableSize = 4096;
    if (minCodeSize < 1 || minCodeSize > 11)
        return 0;
    const int clear = 1 << minCodeSize;
    std::array<quint16, kTableSize> length{};
    std::fill_n(length.begin(), clear, quint16(1));
    int codeSize = minCodeSize + 1, next = clear + 2, previous = -1;
    quint32 bits = 0;
    int held = 0;
    qint64 pixels = 0;
    auto block = blocks.begin();
    qsizetype pos = 0;
    while (pixels < wanted) {
        while (held < codeSize) {
            for (; block != blocks.end() && pos == block->size(); ++block)
                pos = 0;
            if (block == blocks.end())
                return pixels;
            bits |= quint32(quint8((*block)[pos++])) << held;
            held += 8;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        held -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        // The end code, or a code the table cannot hold yet: the data ends.
        if (code == clear + 1 || code > next || (previous < 0 && code >= clear))
            return pixels;
        if (previous >= 0 && next < kTableSize) {
            // The new entry is the previous string and one more pixel.
            length[next++] = length[previous] + 1;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        pixels += length[code];
        previous = code;
    }
    return pixels;
}

// Moves past a chain of GIF sub-blocks and its empty terminator, noting
// where the data of each lies when asked.
bool skipSubBlocks(const Bytes &b, qint64 &pos, std::vector<QByteArrayView> *blocks)
{
    while (b.has(pos, 1)) {
        const int size = b.u8(pos++);
        if (size == 0)
            return true;
        if (!b.has(pos, size))
            return false;
        if (blocks)
            blocks->push_back(b.view().sliced(pos, size));
        pos += size;
    }
    return false;
}

// Qt's GIF reader shows a frame whose data ends early as if it were whole.
// The file must reach its trailer, and the first frame, the one shown, must
// yield all of its pixels.
const char *gifProblem(const Bytes &b)
{
    if (!b.has(0, 13) || !(b.startsWith("GIF87a") || b.startsWith("GIF89a")))
        return "damaged";
    const auto colourTable
        = [](quint8 flags) -> qint64 { return flags & 0x80 ? qint64(3) << ((flags & 7) + 1) : 0; };
    qint64 pos = 13 + colourTable(b.u8(10));
    bool firstFrame = true;
    while (b.has(pos, 1)) {
        switch (b.u8(pos++)) {
        case 0x21: // extension: a label, then sub-blocks
            ++pos;
            if (!skipSubBlocks(b, pos, nullptr))
                return kCutShort;
            break;
        case 0x2c: { // image: descriptor, colours, code size, sub-blocks
            if (!b.has(pos, 9))
                return kCutShort;
            const qint64 pixels = qint64(b.le16(pos + 4)) * b.le16(pos + 6);
            pos += 9 + colourTable(b.u8(pos + 8));
            if (!b.has(pos, 1))
                return kCutShort;
            const int minCodeSize = b.u8(pos++);
            std::vector<QByteArrayView> codes;
            if (!skipSubBlocks(b, pos, firstFrame ? &codes : nullptr))
                return kCutShort;
            if (firstFrame && lzwPixelCount(codes, minCodeSize, pixels) < pixels)
                return kCutShort;
            firstFrame = false;
            break;
        }
        case 0x3b: return firstFrame ? "no picture" : nullptr;
        default: return "damaged";
        }
    }
    return kCutShort;
}

// libjpeg takes a file that stops early as if the rest of its data were
// blank, so the markers are walked up to the end of the picture (EOI),
// counting the scans on the way.
const char *jpegProblem(const Bytes &b)
{
    if (!b.has(0, 2) || b.u8(0) != 0xff || b.u8(1) != 0xd8)
        return "damaged";
    const QByteArrayView data = b.view();
    qint64 pos = 2;
    int scans = 0;
    bool frame = false;
    for (;;) {
        // A marker is 0xFF, any further 0xFF, then its code. Scan data and
        // stray bytes are passed over as libjpeg does: inside a scan 0xFF 0x00
        // stands for 0xFF and 0xFF 0xD0 to 0xD7 are restart markers.
        pos = data.indexOf('\xff', pos);
        if (pos < 0)
            return kCutShort;
        while (b.has(pos, 1) && b.u8(pos) == 0xff)
            ++pos;
        if (!b.has(pos, 1))
            return kCutShort;
        const int marker = b.u8(pos++);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;
        if (marker == 0xd9)
            return frame && scans > 0 ? nullptr : "no picture";
        if (marker == 0xd8)
            return "damaged";
        if (!b.has(pos, 2))
            return kCutShort;
        const qint64 length = b.be16(pos);
        if (length < 2 || !b.has(pos, length))
            return kCutShort;
        pos += length;
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            frame = true;
        else if (marker == 0xda && ++scans > kMaxJpegScans)
            return "too many scans";
    }
}

// Qt's icon reader shows the first entry. Every entry must lie inside the
// file, and the first must hold everything its own header declares.
const char *icoProblem(const Bytes &b)
{
    if (!b.has(0, 6))
        return kCutShort;
    const qint64 count = b.le16(4);
    if (count == 0)
        return "no picture";
    if (!b.has(6, 16 * count))
        return kCutShort;
    for (qint64 entry = 6; entry < 6 + 16 * count; entry += 16) {
        if (b.le32(entry + 8) == 0 || !b.has(b.le32(entry + 12), b.le32(entry + 8)))
            return kCutShort;
    }
    const Bytes image = b.slice(b.le32(6 + 12), b.le32(6 + 8));
    if (image.startsWith(kPngSignature))
        return pngProblem(image);
    // A bitmap without its file header, twice as high as the picture: the
    // palette, the rows of colour, then (below 32 bits) a mask of one bit a
    // pixel.
    if (!image.has(0, 40))
        return kCutShort;
    const qint64 header = image.le32(0);
    const qint64 width = qint32(image.le32(4));
    const qint64 rows = std::abs(qint64(qint32(image.le32(8)))) / 2;
    const int bits = image.le16(14);
    if (header < 40 || width <= 0 || rows == 0 || width > kMaxPictureSide || rows > kMaxPictureSide)
        return "damaged";
    const qint64 palette = 4 * paletteEntries(bits, image.le32(32));
    const qint64 mask = bits == 32 ? 0 : dibStride(width, 1) * rows;
    return image.has(header + palette, dibStride(width, bits) * rows + mask) ? nullptr : kCutShort;
}

// The formats a card takes, each with the check of its structure that Qt's
// reader leaves out.
struct Format
{
    const char *name;
    const char *(*problem)(const Bytes &);
};
constexpr Format kFormats[] = {
    {"bmp", bmpProblem},   {"gif", gifProblem},  {"ico", icoProblem},
    {"jpeg", jpegProblem}, {"jpg", jpegProblem}, {"png", pngProblem},
};

const Format *acceptedFormat(const QByteArray &name)
{
    for (const Format &format : kFormats) {
        if (name == format.name)
            return &format;
    }
    return nullptr;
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
    if (error || size > std::uintmax_t(kMaxFileBytes))
        refuse("file too large", file);
    QByteArray bytes;
    bytes.reserve(qsizetype(size) + 1);
    constexpr qsizetype kChunk = 1 << 20;
    // In chunks, so that a file that grows meanwhile is still capped.
    while (!std::feof(in.get()) && !std::ferror(in.get()) && !cancelled) {
        const qsizetype used = bytes.size();
        if (used > kMaxFileBytes)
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
    const Format *format = reader.canRead() ? acceptedFormat(reader.format().toLower()) : nullptr;
    if (!format)
        refuse("not a picture", file);

    // A header can claim any size; refuse before the decoder allocates.
    const QSize claimed = reader.size();
    if (claimed.isValid() && tooLarge(claimed))
        refuse("picture too large", file);
    if (const char *problem = format->problem(Bytes(bytes)))
        refuse(problem, file);

    QImage image;
    if (!reader.read(&image) || image.isNull() || tooLarge(image.size()))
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
