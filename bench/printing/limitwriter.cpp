/*
 * Builds a PDF of generated card sheets directly as bytes. writeLimitPdf stores the picture and
 * font once, then for each sheet has page() fill a Content with drawing operators, deflates that
 * text and hands it to Output as a stream, followed by the page object that refers to it. Output
 * counts the bytes it is given, because the cross-reference table written by close() needs the
 * offset of each object; everything must therefore pass through its write(). Content and the
 * compression buffer are reused from page to page.
 */
#include "limitwriter.h"

#include "generation/generator.h"
#include "generation/random.h"

#include <zlib.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>

namespace tombola::bench {

namespace {

// The sheet window's layout in window units (1/96 inch), as the card
// painter draws it: cards at these corners, cells 48 apart from (24, 64).
constexpr int kCardX[2] = {24, 503};
// Cards are indexed as k % 2 across and k / 2 down, so card 3 has its corner at (503, 234).
constexpr int kCardY[3] = {2, 234, 466};
// The step from one digit to the next, also used to centre a number in its cell.
constexpr double kDigitAdvance = 12;
// The distance from the top of a cell's inside down to the baseline of its number.
constexpr double kAscent = 17.65625;

// Numbers and glyphs end with a space and operators with a newline, but text() adds nothing, so
// its callers supply their own separators.
class Content
{
public:
    void text(std::string_view s) { m_text.append(s); }
    void number(double value)
    {
        // to_chars ignores the locale, so the decimal separator is the point that PDF requires.
        char buffer[32];
        const auto end
            = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
        // Trailing zeros off, as a PDF writer writes its numbers.
        const char *last = end;
        // Six decimals are always printed, so the point stops this loop before it reaches zeros of
        // the whole part: 490.000000 becomes "490." here and "490" after the next step.
        while (last > buffer && last[-1] == '0')
            --last;
        if (last > buffer && last[-1] == '.')
            --last;
        m_text.append(buffer, std::size_t(last - buffer));
        m_text += ' ';
    }
    void op(std::string_view name)
    {
        m_text.append(name);
        m_text += '\n';
    }
    void glyph(unsigned id)
    {
        // Room for the two brackets, four hexadecimal digits and the terminating null. Identity-H
        // reads each glyph as a two-byte code, hence the four digits.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "<%04X>", id);
        m_text.append(buffer);
        m_text += ' ';
    }
    std::string &str() { return m_text; }

private:
    std::string m_text;
};

// A rounded rectangle or a circle as four lines and four curves, or four
// curves, with the control points of a quarter circle.
void roundedRect(Content &c, double x, double y, double w, double h, double r)
{
    // The usual factor for approximating a quarter circle with one Bézier curve.
    const double k = 0.5522847498 * r;
    c.number(x), c.number(y + r), c.op("m");
    c.number(x), c.number(y + r - k), c.number(x + r - k), c.number(y), c.number(x + r), c.number(y),
        c.op("c");
    c.number(x + w - r), c.number(y), c.op("l");
    c.number(x + w - r + k), c.number(y), c.number(x + w), c.number(y + r - k), c.number(x + w),
        c.number(y + r), c.op("c");
    c.number(x + w), c.number(y + h - r), c.op("l");
    c.number(x + w), c.number(y + h - r + k), c.number(x + w - r + k), c.number(y + h), c.number(x + w - r),
        c.number(y + h), c.op("c");
    c.number(x + r), c.number(y + h), c.op("l");
    c.number(x + r - k), c.number(y + h), c.number(x), c.number(y + h - r + k), c.number(x),
        c.number(y + h - r), c.op("c");
    // Closing the path draws the left side, from the end of the last curve back to the starting
    // point.
    c.op("h");
}

// Glyphs of a text at a place, as a run of relative moves.
struct Pen
{
    // Where the last Td put the start of the text line. Each text object needs a fresh Pen, since
    // its Tm goes back to the origin.
    double x = 0, y = 0;
};
// Td moves from the start of the current line, not from the end of the last glyph, so pen keeps
// each glyph's own origin. The vertical move is negated because the text matrix flips y.
// Subtracting 28 turns '1' (49) into glyph 21, written <0015>; characters below 28 would wrap
// around.
void glyphs(Content &c, Pen &pen, double x, double y, std::string_view text, double advance)
{
    for (char ch : text) {
        c.number(x - pen.x), c.number(-(y - pen.y)), c.text("Td "), c.glyph(unsigned(ch) - 28), c.op("Tj");
        pen = {x, y};
        x += advance;
    }
}

void page(Content &c, const Sheet &sheet)
{
    // Scales 1/96 inch to points (72 / 96 = 0.75) and turns y downwards. The sheet is then 762 by
    // 550.5 points, its top at 574.1 and its bottom at 23.6. This q stays open until the last Q of
    // the page.
    c.op("q 0.75 0 0 -0.75 38.45 574.1 cm");
    c.op("q 1 1 1 rg 0 0 1016 734 re f Q");
    for (int k = 0; k < kCardsPerSheet; ++k) {
        // A PDF image fills a unit square with y upwards, so the height is negative and the origin
        // lies at the picture's bottom edge; otherwise it would appear upside down.
        c.text("q 233 0 0 -217 "), c.number(kCardX[k % 2] + 8), c.number(kCardY[k / 2] + 217),
            c.op("cm /Im1 Do Q");
    }
    // Set outside the q and Q of each card, so the pen holds for all six; the inner pairs undo
    // only the shift to the card's corner.
    c.op("0 0 0 RG 1 w 2 J 2 j");
    for (int k = 0; k < kCardsPerSheet; ++k) {
        c.text("q 1 0 0 1 "), c.number(kCardX[k % 2]), c.number(kCardY[k / 2]), c.op("cm");
        // The half unit makes a line one unit wide cover whole units: the first cell's border
        // spans 24 to 57, which is 33 units.
        for (int r = 0; r < kCardRows; ++r)
            for (int col = 0; col < kCardColumns; ++col)
                c.number(24.5 + 48 * col), c.number(64.5 + 48 * r), c.text("32 32 "), c.op("re");
        c.op("S Q");
    }
    c.op("0.878 0.878 0.878 RG 2 w 2 M 0 j");
    for (int k = 0; k < kCardsPerSheet; ++k) {
        c.text("q 1 0 0 1 "), c.number(kCardX[k % 2]), c.number(kCardY[k / 2]), c.op("cm");
        // With a line two units wide the frame covers 0 to 465 across and 0 to 217 down.
        roundedRect(c, 1, 1, 463, 215, 27.125);
        c.op("S Q");
    }
    // The numbers, a row at a time, as one text object each.
    for (int r = 0; r < kCardRows; ++r) {
        c.op("q 0 0 0 rg BT /F1 20 Tf 1 0 0 -1 0 0 Tm");
        Pen pen;
        for (int k = 0; k < kCardsPerSheet; ++k) {
            for (int col = 0; col < kCardColumns; ++col) {
                const int n = sheet[std::size_t(k)].cells[std::size_t(r)][std::size_t(col)];
                // Zero marks a blank cell.
                if (n == 0)
                    continue;
                char digits[4];
                const auto end = std::to_chars(digits, digits + 4, n).ptr;
                const std::string_view text(digits, std::size_t(end - digits));
                // The inside of a cell is 31 wide, so one digit is indented by (31 - 12) / 2 = 9.5
                // and two digits by 3.5.
                const double x
                    = kCardX[k % 2] + 24 + 48 * col + 1 + (31 - kDigitAdvance * double(text.size())) / 2;
                const double y = kCardY[k / 2] + 64 + 48 * r + 1 + kAscent;
                glyphs(c, pen, x, y, text, kDigitAdvance);
            }
        }
        c.op("ET Q");
    }
    c.op("q 0.502 0.502 1 rg BT /F1 20 Tf 1 0 0 -1 0 0 Tm");
    Pen pen;
    for (int k = 0; k < kCardsPerSheet; ++k)
        glyphs(c, pen, kCardX[k % 2] + 150, kCardY[k / 2] + 28, " B U O N E   F E S T E ", 12);
    c.op("ET Q");
    c.op("q 0.502 0.502 0.502 rg BT /F1 11 Tf 1 0 0 -1 0 0 Tm");
    // The new text object starts at the origin again, so the old position must be forgotten.
    pen = {};
    for (int k = 0; k < kCardsPerSheet; ++k) {
        char digits[8];
        const auto end = std::to_chars(digits, digits + 8, sheet[std::size_t(k)].serial).ptr;
        glyphs(c, pen, kCardX[k % 2] + 30, kCardY[k / 2] + 35,
               std::string_view(digits, std::size_t(end - digits)), 6.5);
    }
    c.op("ET Q");
    // Only the colour changes; the width of 2 set for the frames still applies to the circles.
    c.op("0.753 0.753 0.753 RG");
    for (int k = 0; k < kCardsPerSheet; ++k) {
        c.text("q 1 0 0 1 "), c.number(kCardX[k % 2]), c.number(kCardY[k / 2]), c.op("cm");
        // The radius is half the side, so the straight parts have no length and a circle remains.
        roundedRect(c, 21.5, 17, 31, 31, 15.5);
        c.op("S Q");
    }
    c.op("q 0 0 1 rg BT /F1 11 Tf 1 0 0 -1 0 0 Tm");
    pen = {};
    for (int k = 0; k < kCardsPerSheet; ++k)
        glyphs(c, pen, kCardX[k % 2] + 350, kCardY[k / 2] + 205, "www.example.org", 7);
    // The second Q matches the q that opened the page.
    c.op("ET Q Q");
}

// Owns the file handle. A failed open or write is remembered in m_failed, so callers can write on
// and learn the outcome once, from close().
class Output
{
public:
    explicit Output(const std::string &file) : m_file(std::fopen(file.c_str(), "wb")) {}
    ~Output()
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool ok() const { return m_file && !m_failed; }
    void write(std::string_view bytes)
    {
        if (!m_file || std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
            m_failed = true;
        m_offset += static_cast<long long>(bytes.size());
    }
    // Starts object n: its offset goes into the cross-reference table.
    void begin(int n)
    {
        // Objects may begin in any order, so the table grows to the highest number seen. Slot 0
        // stays unused, as close() writes that entry itself.
        if (m_offsets.size() <= std::size_t(n))
            m_offsets.resize(std::size_t(n) + 1);
        m_offsets[std::size_t(n)] = m_offset;
        write(std::to_string(n) + " 0 obj\n");
    }
    void stream(int n, std::string_view head, const std::vector<std::uint8_t> &data)
    {
        begin(n);
        write("<<" + std::string(head) + " /Length " + std::to_string(data.size())
              + " /Filter /FlateDecode >>\nstream\n");
        write(std::string_view(reinterpret_cast<const char *>(data.data()), data.size()));
        write("\nendstream\nendobj\n");
    }
    // Writes the table and trailer and flushes, so that errors held back by buffering still count.
    // The handle itself is closed by the destructor.
    bool close()
    {
        // Taken before the table is written, because startxref must point at its first byte.
        const long long xref = m_offset;
        write("xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n");
        char line[24];
        for (std::size_t i = 1; i < m_offsets.size(); ++i) {
            // PDF readers find entries by position, so each must be exactly 20 bytes, including
            // the space before the newline.
            std::snprintf(line, sizeof line, "%010lld 00000 n \n", m_offsets[i]);
            write(line);
        }
        write("trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root 1 0 R >>\nstartxref\n"
              + std::to_string(xref) + "\n%%EOF\n");
        const bool flushed = m_file && std::fflush(m_file) == 0;
        return ok() && flushed;
    }
    long long size() const { return m_offset; }

private:
    std::FILE *m_file;
    bool m_failed = false;
    long long m_offset = 0;
    std::vector<long long> m_offsets;
};

// buffer is scratch space sized for the worst case, so the output always fits. compress2 then sets
// size to the bytes used, and only those are copied out.
std::vector<std::uint8_t> compressed(std::string_view data, std::vector<std::uint8_t> &buffer)
{
    uLongf size = compressBound(uLong(data.size()));
    buffer.resize(size);
    compress2(buffer.data(), &size, reinterpret_cast<const Bytef *>(data.data()), uLong(data.size()),
              Z_DEFAULT_COMPRESSION);
    return {buffer.begin(), buffer.begin() + std::ptrdiff_t(size)};
}

} // namespace

LimitResult writeLimitPdf(const std::string &file, int pages, const LimitPicture &picture)
{
    Output out(file);
    out.write("%PDF-1.4\n");
    // 1 catalogue, 2 page tree, 3 font, 4 picture, then content and page
    // objects in pairs; the page tree is written last, once its kids are known.
    std::vector<std::uint8_t> buffer;
    const std::string rgb(picture.rgb.begin(), picture.rgb.end());
    out.stream(4,
               " /Type /XObject /Subtype /Image /Width " + std::to_string(picture.width) + " /Height "
                   + std::to_string(picture.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
               compressed(rgb, buffer));
    out.begin(3);
    out.write("<< /Type /Font /Subtype /Type0 /BaseFont /Courier /Encoding /Identity-H /DescendantFonts [<< "
              "/Type /Font /Subtype /CIDFontType2 /BaseFont /Courier /CIDSystemInfo << /Registry (Adobe) "
              "/Ordering (Identity) /Supplement 0 >> /FontDescriptor << /Type /FontDescriptor /FontName "
              "/Courier /Flags 33 /FontBBox [0 -200 600 800] /ItalicAngle 0 /Ascent 800 /Descent -200 "
              "/CapHeight 600 /StemV 80 >> >>] >>\nendobj\n");

    ClockRandomSource random;
    Generator generator(random);
    Content content;
    std::string kids;
    // Page p has its content in object 5 + 2p and its page object in 6 + 2p; for 100 pages the
    // last is 204.
    int next = 5;
    LimitResult result;
    for (int p = 0; p < pages; ++p) {
        const Sheet &sheet = generator.genera();
        content.str().clear();
        page(content, sheet);
        out.stream(next, "", compressed(content.str(), buffer));
        out.begin(next + 1);
        out.write(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 841.89 595.28] /Resources << /Font << /F1 3 0 R "
            ">> /XObject << /Im1 4 0 R >> >> /Contents "
            + std::to_string(next) + " 0 R >>\nendobj\n");
        kids += std::to_string(next + 1) + " 0 R ";
        next += 2;
        ++result.pages;
    }
    // The pages already name object 2 as their parent; the cross-reference table lets them refer
    // to it before it is written.
    out.begin(2);
    out.write("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>\nendobj\n");
    out.begin(1);
    out.write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    // Must come before size(), so that the byte count includes the table and trailer.
    result.written = out.close();
    result.bytes = out.size();
    return result;
}

} // namespace tombola::bench
