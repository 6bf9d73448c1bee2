#include "platform/pictureformats.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace tombola {

namespace {

// Each scan of a progressive JPEG passes over the whole picture once more,
// so a file that repeats one small scan thousands of times takes minutes to
// decode. libjpeg's standard progression has 10 scans (6 for grey).
constexpr int kMaxJpegScans = 100;

const char *const kCutShort = "cut short";
constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);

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

// A check above as the header declares it, on the file's bytes.
template <const char *(*problem)(const Bytes &)>
const char *checkBytes(QByteArrayView file)
{
    return problem(Bytes(file));
}

// The formats a card takes, each with the check of its structure that Qt's
// reader leaves out.
struct Format
{
    const char *name;
    PictureCheck check;
};
constexpr Format kFormats[] = {
    {"bmp", checkBytes<bmpProblem>},   {"gif", checkBytes<gifProblem>},  {"ico", checkBytes<icoProblem>},
    {"jpeg", checkBytes<jpegProblem>}, {"jpg", checkBytes<jpegProblem>}, {"png", checkBytes<pngProblem>},
};

} // namespace

bool pictureTooLarge(QSize size)
{
    return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
        || qint64(size.width()) * size.height() > kMaxPicturePixels;
}

PictureCheck pictureCheck(QByteArrayView format)
{
    for (const Format &accepted : kFormats) {
        if (format == accepted.name)
            return accepted.check;
    }
    return nullptr;
}

} // namespace tombola
