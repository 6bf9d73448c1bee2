// Printing a window through the real Qt printer into a PDF file, read back
// with poppler.
#include "platform/controls.h"
#include "platform/qtprinter.h"
#include "platform/units.h"
#include "pdf_words.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tombola {
namespace {

using testing::PdfPage;
using testing::readPdfWords;

struct TextCase
{
    const char *text;
    FontSpec font;
    int left, top; // twips
};

const TextCase kTexts[] = {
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
double heightPerPoint(const FontSpec &spec)
{
    QFont font = makeFont(spec);
    font.setPointSizeF(100);
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(72 / 0.0254));
    probe.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF metrics(font, &probe);
    return (metrics.ascent() + metrics.descent()) / 100;
}

TEST(PrintToPdf, TextAtItsPlaceAndSizeAndEveryPageInOneFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());folder.setAutoRemove(false);
    const QString file = folder.filePath(QStringLiteral("run.pdf"));
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFileName(file);
    qprinter.setPageSize(QPageSize(QPageSize::A4));
    QtPrinter printer(qprinter);
    ASSERT_TRUE(printer.printsToFile());

    printer.setOrientation(2);
    EXPECT_EQ(printer.pageWidth(), 16838);
    EXPECT_EQ(printer.pageHeight(), 11906);
    printer.setOrientation(1);
    EXPECT_EQ(printer.pageWidth(), 11906);
    EXPECT_EQ(printer.pageHeight(), 16838);

    TestWindow window;
    const float originLeft = -799, originTop = -448;
    const int pages = 3;
    for (int page = 1; page <= pages; ++page) {
        window.labels[0]->setText(QStringLiteral("PAGINA%1").arg(page));
        printer.setOrientation(2);
        printer.setOrigin(originLeft, originTop);
        printer.printForm(window);
        printer.endDoc();
    }
    printer.endRun();

    const std::vector<PdfPage> read = readPdfWords(file);
    ASSERT_EQ(read.size(), size_t(pages));
    for (int page = 1; page <= pages; ++page) {
        const PdfPage &p = read[page - 1];
        EXPECT_NEAR(p.width, 841.89, 0.5);
        EXPECT_NEAR(p.height, 595.28, 0.5);
        EXPECT_EQ(p.find(QStringLiteral("NASCOSTO")), nullptr);
        ASSERT_NE(p.find(QStringLiteral("PAGINA%1").arg(page)), nullptr) << page;
        for (size_t i = 0; i < std::size(kTexts); ++i) {
            const TextCase &c = kTexts[i];
            const QString text = i == 0 ? QStringLiteral("PAGINA%1").arg(page) : QString::fromLatin1(c.text);
            const testing::PdfWord *word = p.find(text);
            ASSERT_NE(word, nullptr) << text.toStdString();
            const double left = (c.left - originLeft) / kTwipsPerPoint;
            const double top = (c.top - originTop) / kTwipsPerPoint;
            EXPECT_NEAR(word->xMin, left, 0.5) << text.toStdString();
            EXPECT_NEAR(word->yMin, top, 0.5) << text.toStdString();
            EXPECT_NEAR(word->yMax - word->yMin, c.font.size * heightPerPoint(c.font), 0.5)
                << text.toStdString();
        }
    }
}

} // namespace
} // namespace tombola
