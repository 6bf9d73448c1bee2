#pragma once

#include "card/card.h"
#include "sheet/cardstyle.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;

namespace tombola {

// Paints the sheet window's image of a sheet: the six cards in the window's
// style, every control where the window's layout puts it, exactly as the
// window's controls draw themselves, in window units with the top-left corner
// of the client area at (0, 0). The print run paints its pages with it.
//
// A page is painted in few strokes: the unchanging part (pictures, frames,
// cell borders, phrases, rings, web addresses) with one change of pen or
// font per kind of thing, the numbers grouped by row, each text laid out
// once and kept (the numbers' 90 per row style as they are first needed).
class CardPainter
{
public:
    // The texts are measured as the window's controls measure them, on the
    // window itself.
    CardPainter(const CardStyle &style, const QPaintDevice &window);
    ~CardPainter();
    CardPainter(const CardPainter &) = delete;
    CardPainter &operator=(const CardPainter &) = delete;

    void paint(QPainter &painter, const Sheet &sheet);

private:
    // A text laid out in its box as a label lays it out.
    struct Text
    {
        std::unique_ptr<QTextLayout> layout; // kept only for a text drawn clipped
        QPointF origin; // where the layout is drawn
        QRectF box; // the label's own box, which clips it
        bool overflows = false; // reaches outside the box: drawn clipped
        // The glyphs as the layout places them, from the window's corner.
        QList<QGlyphRun> runs;
    };
    // Texts of one pen gathered into as few glyph runs as they have fonts,
    // so that a printer's page gets one text object for all of them.
    class Glyphs
    {
    public:
        void add(const Text &text, QPointF offset);
        void draw(QPainter &painter);

    private:
        struct Run
        {
            QRawFont font;
            QList<quint32> indexes;
            QList<QPointF> positions;
        };
        std::vector<Run> m_runs;
    };
    enum class Wrap { Words, SingleLine };

    Text layOut(const QString &text, const QFont &font, const QRectF &box, Qt::Alignment align,
                Wrap wrap) const;
    // The same text at another place: the layout is shared. A text that
    // fits its box joins the glyphs; one that does not is drawn at once,
    // clipped.
    static void drawAt(QPainter &painter, Glyphs &glyphs, const Text &text, QPointF offset);
    const Text &number(int row, int value);
    // Lays out the texts that never change; again if the window's
    // resolution has changed since.
    void prepare();

    CardStyle m_style;
    const QPaintDevice &m_window;
    int m_preparedDpi = 0;

    std::array<QFont, kCardRows> m_rowFonts;
    QFont m_serialFont;
    // Rows sharing a style share their numbers' layouts.
    std::array<int, kCardRows> m_rowCache{};
    std::array<std::array<std::optional<Text>, kNumbers + 1>, kCardRows> m_numbers;

    // The phrase and the web address, laid out in card 0's box; the other
    // cards draw them shifted.
    Text m_phrase;
    std::array<QPointF, kCardsPerSheet> m_phraseShift{};
    Text m_web;
    std::array<QPointF, kCardsPerSheet> m_webShift{};

    Glyphs m_glyphs;
    // The lines of a card from its own corner: every card draws the same
    // ones, which a printed page then stores in few bytes.
    std::array<QPointF, kCardsPerSheet> m_cardCorners{};
    std::vector<QRectF> m_cellBorders;
    QRectF m_frame;
    qreal m_frameRadius = 0;
    QRectF m_circle;
    std::array<QRectF, kCardsPerSheet> m_serialBoxes{};
    std::array<QRectF, kCardsPerSheet> m_pictures{};
};

} // namespace tombola
