// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window of the sheet's size with labels at known places and fonts, and
// the checks of where a printed copy of it shows them.

#include "platform/controls.h"
#include "platform/units.h"
#include "support/pdf_words.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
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

// A bordered label and a shape with a border of 2 units, in square boxes.
struct LineCase
{
    const char *name;
    int left, top, size; // twips
    int lineTwips; // the width of the border on paper
};

inline const LineCase kLines[] = {
    {"cell border", 12000, 1500, 495, 15},
    {"frame border", 12000, 3000, 495, 30},
};

// A white window of the sheet's size with a label per case, one hidden
// label and the bordered boxes.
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

        auto *cell = new Label(this);
        cell->setBorder(true);
        placeTwips(*cell, kLines[0].left, kLines[0].top, kLines[0].size, kLines[0].size);
        auto *frame = new Shape(Shape::Kind::Rectangle, this);
        frame->setBorderWidth(2);
        placeTwips(*frame, kLines[1].left, kLines[1].top, kLines[1].size, kLines[1].size);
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
        EXPECT_NEAR(word->yMax - word->yMin, c.font.size * heightPerPoint(c.font), 0.5) << text.toStdString();
    }
}

// The dark stretches that one row of a printed page crosses between two
// points, as (start, width) in twips from the paper's left edge; the row at
// the height "top" twips from the paper's top edge, rasterised by poppler at
// four dots a window unit.
inline std::vector<std::pair<double, double>> inkAcross(const QString &pdf, int page, double top, double from,
                                                        double to)
{
    constexpr double kDotsPerTwip = 384.0 / kTwipsPerInch;
    const int x = int(std::floor(from * kDotsPerTwip));
    const int width = int(std::ceil(to * kDotsPerTwip)) - x;
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("row"));
    const int status = QProcess::execute(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("384"), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
         QStringLiteral("-x"), QString::number(x), QStringLiteral("-y"),
         QString::number(int(top * kDotsPerTwip)), QStringLiteral("-W"), QString::number(width),
         QStringLiteral("-H"), QStringLiteral("1"), pdf, prefix});
    const QImage row(prefix + QStringLiteral(".pgm"));
    EXPECT_EQ(status, 0) << "pdftoppm";
    EXPECT_EQ(row.width(), width);
    std::vector<std::pair<double, double>> runs;
    int start = -1;
    for (int i = 0; i <= row.width(); ++i) {
        const bool dark = i < row.width() && qGray(row.pixel(i, 0)) < 128;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            runs.emplace_back((x + start) / kDotsPerTwip, (i - start) / kDotsPerTwip);
            start = -1;
        }
    }
    return runs;
}

// Each box of kLines on a printed page, its left and right borders across
// its middle at their places and widths, within a dot.
inline void expectLinesOnPaper(const QString &pdf, int page, float originLeft, float originTop)
{
    constexpr double kDot = kTwipsPerInch / 384.0;
    for (const LineCase &c : kLines) {
        const double left = c.left - originLeft;
        const auto runs = inkAcross(pdf, page, c.top + c.size / 2.0 - originTop, left - 4 * kDot,
                                    left + c.size + 4 * kDot);
        ASSERT_EQ(runs.size(), size_t(2)) << c.name;
        EXPECT_NEAR(runs[0].first, left, kDot) << c.name;
        EXPECT_NEAR(runs[1].first + runs[1].second, left + c.size, kDot) << c.name;
        for (const auto &run : runs)
            EXPECT_NEAR(run.second, c.lineTwips, kDot) << c.name;
    }
}

} // namespace tombola::testing
