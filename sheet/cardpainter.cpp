/*
 * Draws a sheet of six cards through a QPainter, with positions and repeating texts worked out
 * ahead so that a page only has to place them. The constructor fixes the geometry; paint first
 * calls prepare, which lays out the repeating texts again when the window's resolution differs
 * from the last one used. Text that fits its box goes from layOut through drawAt into the shared
 * m_glyphs, and takes its colour from the pen in force when Glyphs::draw runs. Each group of texts
 * must therefore be flushed before the pen changes.
 */
#include "sheet/cardpainter.h"

#include "platform/fonts.h"
#include "platform/units.h"
#include "settings/settings.h"
#include "sheet/cardlook.h"
#include "sheet/sheetlayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tombola {

namespace {

using namespace look;

QRectF unitRect(const sheetlayout::TwipRect &rect)
{
    return QRectF(rectFromTwips(rect.left, rect.top, rect.width, rect.height));
}

// The box a label draws its text in: inside its border, if it has one.
QRectF textBox(const QRectF &label, bool border)
{
    // One unit comes off each side, so a bordered box 33 units wide leaves 31 for the text.
    return border ? label.adjusted(1, 1, -1, -1) : label;
}

QPen outlinePen(const QColor &color)
{
    // QPen joins lines with a bevel unless told otherwise; the miter join gives square corners.
    QPen pen(color, kOutlineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

const QRectF kClient(0, 0, unitsFromTwips(sheetlayout::kClientWidth),
                     unitsFromTwips(sheetlayout::kClientHeight));

} // namespace

CardPainter::CardPainter(const CardStyle &style, const QPaintDevice &window)
    : m_style(style)
    , m_window(window)
{
    using namespace sheetlayout;

    // Shapes draw their outline inside their box.
    const qreal inset = kOutlineWidth / 2.0;
    // Card 0 serves as the pattern: taking its corner away leaves shapes measured from (0, 0),
    // which paint moves to each card's corner.
    const QPointF corner0 = unitRect(cardFrame(0)).topLeft();
    for (int r = 0; r < kCardRows; ++r)
        for (int c = 0; c < kCardColumns; ++c)
            // A one-unit border, not a cosmetic line, as a bordered label draws it.
            m_cellBorders.push_back(
                unitRect(numberCell(0, r, c)).translated(-corner0).adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF frame = unitRect(cardFrame(0)).translated(-corner0);
    // A pen is centred on its path, so a 2-unit outline needs the path 1 unit inside the box to
    // stay within it.
    m_frame = frame.adjusted(inset, inset, -inset, -inset);
    // The radius comes from the full frame, before the inset: a frame of 160 by 240 gives 160 / 8
    // = 20.
    m_frameRadius = std::min(frame.width(), frame.height()) / 8.0;
    // A circle is inscribed in its box.
    const QRectF box = unitRect(serialCircle(0)).translated(-corner0);
    // The shorter side sets the diameter and the circle is centred along the longer one. A box of
    // 40 by 36 gives 36, and the inset then leaves a path 34 across.
    const qreal diameter = std::min(box.width(), box.height());
    m_circle = QRectF(box.center().x() - diameter / 2, box.center().y() - diameter / 2, diameter, diameter)
                   .adjusted(inset, inset, -inset, -inset);

    for (int k = 0; k < kCardsPerSheet; ++k) {
        const auto at = std::size_t(k);
        m_cardCorners[at] = unitRect(cardFrame(k)).topLeft();
        // Unlike the shapes above, these boxes stay in window coordinates, so the serial numbers
        // are drawn with no offset.
        m_serialBoxes[at] = unitRect(serialLabel(k));

        // The pictures move with the preview's picture, from their home.
        if (m_style.picture) {
            const TwipRect home = sheetlayout::picture(k);
            // Only the distance from the preview's home counts: a picture at home on 20 with the
            // preview at 26 lands on 20 + 26 - 16 = 30. Rounding then puts it on a whole unit.
            const float left = float(unitsFromTwips(home.left)) + m_style.pictureLeft - kPreviewHomeLeft;
            const float top = float(unitsFromTwips(home.top)) + m_style.pictureTop - kPreviewHomeTop;
            m_pictures[at] = QRectF(QPointF(std::lround(left), std::lround(top)), m_style.picture->size());
        }
    }
}

CardPainter::~CardPainter() = default;

// As a label lays its text out: line by line from the top of the box, each
// line placed on a whole unit and aligned within the box's width, wrapped at
// blanks (or on one line), and clipped to the box only when it does not fit.
CardPainter::Text CardPainter::layOut(const QString &text, const QFont &font, const QRectF &box,
                                      Qt::Alignment align, Wrap wrap) const
{
    Text out;
    out.box = box;
    QString shown = text;
    // QTextLayout does not break a line at a newline character, only at a line separator, so the
    // text is converted before it is laid out.
    shown.replace(QLatin1Char('\n'),
                  wrap == Wrap::SingleLine ? QChar(QLatin1Char(' ')) : QChar(QChar::LineSeparator));
    out.layout = std::make_unique<QTextLayout>(shown, font, const_cast<QPaintDevice *>(&m_window));
    QTextLayout &layout = *out.layout;
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    if (wrap == Wrap::SingleLine)
        option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const qreal leading = QFontMetricsF(layout.font(), &m_window).leading();
    // A single line gets a width no text should reach, so it does not wrap. A box of negative
    // width counts as zero.
    const qreal lineWidth = wrap == Wrap::Words ? std::max<qreal>(0, box.width()) : qreal(0x01000000);
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        // Lines below the box would be clipped away whole.
        if (height >= box.height())
            break;
    }
    layout.endLayout();

    const auto offset = [&](qreal advance) {
        if (align & Qt::AlignRight)
            return box.width() - advance;
        if (align & Qt::AlignHCenter)
            return (box.width() - advance) / 2;
        return qreal(0);
    };
    // Alignment is a second pass because the lines were made left-aligned, a single line even in a
    // far wider space than its box. Only x changes; the heights found above stay.
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(offset(line.horizontalAdvance()), line.position().y()));
    }
    out.origin = box.topLeft();
    // The block tested is as wide as the widest line and as high as the lines laid out, placed by
    // the same alignment rule as the lines.
    out.overflows = !box.contains(QRectF(box.x() + offset(width), box.y(), width, height));
    out.runs = layout.glyphRuns();
    // The layout counts glyph positions from its own corner; adding the origin turns them into
    // window positions, so drawAt has only a card's shift left to add.
    for (QGlyphRun &run : out.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &at : positions)
            at += out.origin;
        run.setPositions(positions);
    }
    // A text that fits is drawn from its glyphs alone.
    if (!out.overflows)
        out.layout.reset();
    return out;
}

void CardPainter::drawAt(QPainter &painter, Glyphs &glyphs, const Text &text, QPointF offset)
{
    // The layout exists only for an overflowing text, so this test must come before it is used.
    // Text that fits is not visible until the caller flushes the glyphs.
    if (!text.overflows) {
        glyphs.add(text, offset);
        return;
    }
    const QTextLayout &layout = *text.layout;
    painter.save();
    // Intersecting keeps a clip the caller has already set, and the save and restore around it
    // stop this one from reaching later texts.
    painter.setClipRect(text.box.translated(offset), Qt::IntersectClip);
    for (int i = 0; i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(&painter, text.origin + offset);
    painter.restore();
}

void CardPainter::Glyphs::add(const Text &text, QPointF offset)
{
    for (const QGlyphRun &run : text.runs) {
        const QRawFont font = run.rawFont();
        // Glyph indexes mean something only within their own font, so each font has its own run.
        // Indexes and positions are appended in the same order and must stay paired.
        auto same = std::find_if(m_runs.begin(), m_runs.end(), [&](const Run &r) { return r.font == font; });
        if (same == m_runs.end()) {
            m_runs.push_back({font, {}, {}});
            same = m_runs.end() - 1;
        }
        same->indexes.append(run.glyphIndexes());
        for (const QPointF &at : run.positions())
            same->positions.append(at + offset);
    }
}

void CardPainter::Glyphs::draw(QPainter &painter)
{
    for (Run &run : m_runs) {
        // Runs outlive a flush, so fonts used for an earlier group are still listed here with
        // nothing to draw.
        if (run.indexes.isEmpty())
            continue;
        QGlyphRun glyphs;
        glyphs.setRawFont(run.font);
        glyphs.setGlyphIndexes(run.indexes);
        glyphs.setPositions(run.positions);
        painter.drawGlyphRun(QPointF(0, 0), glyphs);
        // The storage stays for the next page.
        run.indexes.clear();
        run.positions.clear();
    }
}

void CardPainter::prepare()
{
    // m_preparedDpi starts at 0, which no real resolution equals, so the first page lays
    // everything out.
    const int dpi = m_window.logicalDpiY();
    if (dpi == m_preparedDpi)
        return;
    m_preparedDpi = dpi;
    using namespace sheetlayout;

    for (int r = 0; r < kCardRows; ++r) {
        m_rowFonts[std::size_t(r)] = unitFont(m_style.rows[std::size_t(r)].font, m_window);
        m_rowCache[std::size_t(r)] = r;
        // Finds the first row with an equal font. If the top and bottom rows match and the middle
        // differs, the cache becomes 0, 1, 0. Colour is not compared, because the pen supplies it
        // when the glyphs are drawn.
        for (int earlier = 0; earlier < r; ++earlier) {
            if (m_style.rows[std::size_t(earlier)].font == m_style.rows[std::size_t(r)].font) {
                m_rowCache[std::size_t(r)] = earlier;
                break;
            }
        }
    }
    // Kept numbers were measured with the old fonts, so they are dropped and number lays them out
    // again on demand.
    for (auto &row : m_numbers)
        for (auto &text : row)
            text.reset();
    // Serial numbers differ from page to page, so only their font is kept here and paint lays out
    // the texts.
    m_serialFont = unitFont(kSerialFont, m_window);

    const QRectF phrase0 = unitRect(phrase(0));
    m_phrase = layOut(m_style.phrase, unitFont(m_style.phraseFont, m_window), phrase0, Qt::AlignRight,
                      Wrap::Words);
    const QFont webFont = unitFont(kWebFont, m_window);
    const QFontMetricsF webMetrics(webFont, &m_window);
    // The web address's label sizes itself to its text, keeping its corner.
    const QRectF web0(unitRect(webLabel(0)).topLeft(),
                      QSizeF(std::ceil(webMetrics.horizontalAdvance(settings::webAddress)),
                             std::ceil(webMetrics.height())));
    m_web = layOut(settings::webAddress, webFont, web0, Qt::AlignLeft, Wrap::SingleLine);
    for (int k = 0; k < kCardsPerSheet; ++k) {
        // Subtracting card 0's corner gives the shift from the one kept layout, which is zero for
        // card 0 itself.
        m_phraseShift[std::size_t(k)] = unitRect(phrase(k)).topLeft() - phrase0.topLeft();
        m_webShift[std::size_t(k)] = unitRect(webLabel(k)).topLeft() - web0.topLeft();
    }
}

// The value is used directly as an index, so it must lie between 0 and kNumbers; paint lets
// through only 1 and up. The reference holds until prepare clears the cache.
const CardPainter::Text &CardPainter::number(int row, int value)
{
    const int cache = m_rowCache[std::size_t(row)];
    std::optional<Text> &text = m_numbers[std::size_t(cache)][std::size_t(value)];
    if (!text) {
        // Laid out in the top-left cell of card 0; drawn shifted to its own.
        const QRectF box = textBox(unitRect(sheetlayout::numberCell(0, 0, 0)), true);
        text = layOut(QString::number(value), m_rowFonts[std::size_t(cache)], box, Qt::AlignHCenter,
                      Wrap::Words);
    }
    return *text;
}

void CardPainter::paint(QPainter &painter, const Sheet &sheet)
{
    prepare();
    painter.save();
    painter.fillRect(kClient, kWhite);

    // At the back, the pictures. One moved out of the window is printed
    // whole, where the paper has room for it, as the window's own image
    // prints it.
    if (m_style.picture && m_style.pictureVisible) {
        for (const QRectF &at : m_pictures)
            painter.drawImage(at.topLeft(), m_style.picture->image());
    }

    // The lines: cell borders, then the cards' rounded frames, each card
    // drawn from its own corner.
    const QTransform window = painter.transform();
    const auto onCard = [&](int k) {
        const QPointF corner = m_cardCorners[std::size_t(k)];
        // The shift applies first and the caller's own transform after it. Starting from the saved
        // transform each time keeps the cards' shifts from adding up.
        painter.setTransform(QTransform::fromTranslate(corner.x(), corner.y()) * window);
    };
    painter.setBrush(Qt::NoBrush);
    // The cell borders are drawn before antialiasing is switched on; the rounded frames and all
    // that follows are drawn with it.
    painter.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < kCardsPerSheet; ++k) {
        onCard(k);
        painter.drawRects(m_cellBorders.data(), int(m_cellBorders.size()));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outlinePen(kFrameColor));
    for (int k = 0; k < kCardsPerSheet; ++k) {
        onCard(k);
        painter.drawRoundedRect(m_frame, m_frameRadius, m_frameRadius);
    }
    // Text offsets count from the window's corner, so the last card's shift has to be undone
    // first.
    painter.setTransform(window);

    // The numbers, a row style at a time.
    const QPointF cell0 = unitRect(sheetlayout::numberCell(0, 0, 0)).topLeft();
    for (int r = 0; r < kCardRows; ++r) {
        painter.setPen(m_style.rows[std::size_t(r)].color);
        for (int k = 0; k < kCardsPerSheet; ++k) {
            const Card &card = sheet[std::size_t(k)];
            for (int c = 0; c < kCardColumns; ++c) {
                const int value = card.cells[std::size_t(r)][std::size_t(c)];
                // Blank cells hold no drawable number, and this test also keeps the index into the
                // number cache within its range.
                if (value < 1 || value > kNumbers)
                    continue;
                const QPointF shift = unitRect(sheetlayout::numberCell(k, r, c)).topLeft() - cell0;
                drawAt(painter, m_glyphs, number(r, value), shift);
            }
        }
        // The next row may have another colour, so this row's glyphs must be out before the pen
        // changes.
        m_glyphs.draw(painter);
    }

    painter.setPen(m_style.phraseColor);
    for (const QPointF &shift : m_phraseShift)
        drawAt(painter, m_glyphs, m_phrase, shift);
    m_glyphs.draw(painter);

    // The serial numbers under their rings; the top-right card's label sizes
    // itself to its text.
    painter.setPen(kSerialColor);
    const QFontMetricsF serialMetrics(m_serialFont, &m_window);
    for (int k = 0; k < kCardsPerSheet; ++k) {
        const QString serial = QString::number(sheet[std::size_t(k)].serial);
        QRectF box = m_serialBoxes[std::size_t(k)];
        Wrap wrap = Wrap::Words;
        if (k == 1) {
            box.setSize(QSizeF(std::ceil(serialMetrics.horizontalAdvance(serial)),
                               std::ceil(serialMetrics.height())));
            wrap = Wrap::SingleLine;
        }
        drawAt(painter, m_glyphs, layOut(serial, m_serialFont, box, Qt::AlignHCenter, wrap), QPointF());
    }
    // The grey serial numbers are flushed before the ring's pen is set, which also puts the rings
    // on top of them.
    m_glyphs.draw(painter);
    painter.setPen(outlinePen(kCircleColor));
    for (int k = 0; k < kCardsPerSheet; ++k) {
        onCard(k);
        painter.drawEllipse(m_circle);
    }
    painter.setTransform(window);

    painter.setPen(kWebColor);
    for (const QPointF &shift : m_webShift)
        drawAt(painter, m_glyphs, m_web, shift);
    m_glyphs.draw(painter);
    painter.restore();
}

} // namespace tombola
