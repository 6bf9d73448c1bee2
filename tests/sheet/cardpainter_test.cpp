// The card painter against the sheet window itself: a page painted from the
// sheet's value and one rendered from the window's controls, each printed
// through the real Qt printer into a PDF and read back with poppler, must
// put every word at the same place and look the same.
#include "platform/qtprinter.h"
#include "sheet/frmcart.h"
#include "sheet_fixture.h"
#include "support/pdf_words.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace tombola::testing {
namespace {

// One page into a PDF file: the window as it draws itself, or its sheet
// painted by the card painter.
enum class Painted { ByTheWindow, ByThePainter };

class PainterPage : public PageImage
{
public:
    explicit PainterPage(frmCart &window) : m_window(window) {}
    QWidget &window() override { return m_window; }
    void paint(QPainter &painter) override { m_window.paintSheet(painter, m_window.sheet()); }

private:
    frmCart &m_window;
};

void printPage(frmCart &window, Painted how, const QString &file)
{
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFileName(file);
    qprinter.setPageSize(QPageSize(QPageSize::A4));
    QtPrinter printer(qprinter);
    printer.setOrientation(Orientation::Landscape);
    printer.setOrigin(-769, -418);
    window.cmdOK().hide(); // as during a run
    if (how == Painted::ByTheWindow) {
        printer.printForm(window);
    } else {
        PainterPage page(window);
        printer.printForm(page);
    }
    printer.endDoc();
    ASSERT_EQ(printer.endRun(), 1);
    window.cmdOK().show();
}

QImage rendered(const QString &pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    const int status = QProcess::execute(QStringLiteral("pdftoppm"),
                                         {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, prefix});
    EXPECT_EQ(status, 0) << "pdftoppm";
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Pixels whose colour differs by more than the tolerance in any channel.
int differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const bool near = std::abs(qRed(pa[x]) - qRed(pb[x])) <= tolerance
                && std::abs(qGreen(pa[x]) - qGreen(pb[x])) <= tolerance
                && std::abs(qBlue(pa[x]) - qBlue(pb[x])) <= tolerance;
            differing += near ? 0 : 1;
        }
    }
    return differing;
}

void expectSamePages(frmCart &window)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString byWindow = folder.filePath(QStringLiteral("window.pdf"));
    const QString byPainter = folder.filePath(QStringLiteral("painter.pdf"));
    printPage(window, Painted::ByTheWindow, byWindow);
    printPage(window, Painted::ByThePainter, byPainter);

    const std::vector<PdfPage> want = readPdfWords(byWindow);
    const std::vector<PdfPage> got = readPdfWords(byPainter);
    ASSERT_EQ(want.size(), 1u);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].words.size(), want[0].words.size());
    for (std::size_t i = 0; i < want[0].words.size(); ++i) {
        const PdfWord &w = want[0].words[i];
        // pdftotext reads words in the order of the page's text, which
        // differs: each word is looked for where the window put it.
        bool found = false;
        for (const PdfWord &g : got[0].words) {
            if (g.text == w.text && std::abs(g.xMin - w.xMin) < 0.01 && std::abs(g.yMin - w.yMin) < 0.01
                && std::abs(g.xMax - w.xMax) < 0.01 && std::abs(g.yMax - w.yMax) < 0.01)
                found = true;
        }
        EXPECT_TRUE(found) << w.text.toStdString() << " at " << w.xMin << ", " << w.yMin;
    }

    const QImage a = rendered(byWindow);
    const QImage b = rendered(byPainter);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // Antialiased edges may round differently; nothing else may differ.
    const int differing = differingPixels(a, b, 32);
    EXPECT_LE(differing, a.width() * a.height() / 100000) << differing << " pixels differ";
}

TEST(CardPainter, PaintsThePageAsTheWindowDrawsIt)
{
    FakePlatform platform;
    frmCart window(platform, designerDefaults(), std::make_unique<ScriptedRandom>());
    window.resize(1016, 734);
    window.genera();
    expectSamePages(window);
    // Five-digit serials no longer fit their boxes and are clipped.
    window.generator().seriale = 32761;
    window.genera();
    expectSamePages(window);
}

// Fonts too large for their boxes, a phrase that wraps, a picture pushed
// half out of the window: the painter clips where the controls clip.
TEST(CardPainter, ClipsWhatOverflowsAsTheControlsDo)
{
    CardStyle style = designerDefaults();
    style.phrase = QStringLiteral("una frase lunga che va a capo più volte e non sta nella sua casella");
    style.phraseFont = {QStringLiteral("Arial"), 20, false, true};
    style.rows[0].font = {QStringLiteral("Arial"), 30, true, false};
    style.rows[1].font = {QStringLiteral("Verdana"), 12, false, false};
    style.rows[1].color = QColor(200, 30, 30);
    style.pictureLeft = 600;
    style.pictureTop = 400;
    FakePlatform platform;
    frmCart window(platform, style, std::make_unique<ScriptedRandom>());
    window.resize(1016, 734);
    window.genera();
    expectSamePages(window);
}

TEST(CardPainter, LeavesOutAHiddenPicture)
{
    CardStyle style = designerDefaults();
    style.pictureVisible = false;
    FakePlatform platform;
    frmCart window(platform, style, std::make_unique<ScriptedRandom>());
    window.resize(1016, 734);
    window.genera();
    expectSamePages(window);
}

} // namespace
} // namespace tombola::testing
