#pragma once

// A window of the sheet's size with labels at known places and fonts, and
// the checks of where a printed copy of it shows them.

#include "platform/controls.h"
#include "platform/units.h"
#include "pdf_words.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace tombola::testing {

struct TextCase
{
    const char *text;
    FontSpec font;
    int left, top; // twips
};

inline const TextCase kTexts[] = {
    {"ALFA", {QStringLiteral("Arial"), 20}, 1500, 1500},
    {"BETA", {QStringLiteral("Courier"), 12}, 6000, 3000},
    {"GAMMA", {QStringLiteral("Verdana"), 8.25f}, 9000, 6000},
    {"DELTA", {QStringLiteral("Comic Sans MS"), 14, true}, 3000, 9000},
    {"EPSILON", {QStringLiteral("Arial"), 36, false, true}, 9000, 8010},
};

// A white window of the sheet's size with a label per case and one hidden label.
class TestWindow : public QWidget
{
public:
    TestWindow()
    {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
        resizeClientTwips(*this, 15240, 11010);
        for (const TextCase &c : kTexts) {
            auto *label = new Label(this);
            label->setFontSpec(c.font);
            label->setAutoSize(true);
            label->setText(QString::fromLatin1(c.text));
            label->move(unitsFromTwips(c.left), unitsFromTwips(c.top));
            labels.push_back(label);
        }
        hidden = new Label(this);
        hidden->setText(QStringLiteral("NASCOSTO"));
        placeTwips(*hidden, 1500, 6000, 3000, 400);
        hidden->hide();
    }
    std::vector<Label *> labels;
    Label *hidden;
};

// Ascent plus descent of a font per point of its size.
inline double heightPerPoint(const FontSpec &face)
{
    QFont font = makeFont(face);
    font.setPointSizeF(100);
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(72 / 0.0254));
    probe.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF metrics(font, &probe);
    return (metrics.ascent() + metrics.descent()) / 100;
}

// Every text of the window on a printed page at its place and size, with
// the window's top-left corner at the point (0, 0) of a page whose edges
// have the coordinates originLeft, originTop (twips).
inline void expectWindowOnPage(const PdfPage &page, const QString &firstText, float originLeft,
                               float originTop)
{
    EXPECT_EQ(page.find(QStringLiteral("NASCOSTO")), nullptr) << "a hidden control was printed";
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        const TextCase &c = kTexts[i];
        const QString text = i == 0 ? firstText : QString::fromLatin1(c.text);
        const PdfWord *word = page.find(text);
        ASSERT_NE(word, nullptr) << text.toStdString();
        const double left = (c.left - originLeft) / kTwipsPerPoint;
        const double top = (c.top - originTop) / kTwipsPerPoint;
        EXPECT_NEAR(word->xMin, left, 0.5) << text.toStdString();
        EXPECT_NEAR(word->yMin, top, 0.5) << text.toStdString();
        EXPECT_NEAR(word->yMax - word->yMin, c.font.size * heightPerPoint(c.font), 0.5)
            << text.toStdString();
    }
}

} // namespace tombola::testing
