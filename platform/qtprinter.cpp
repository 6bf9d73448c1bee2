#include "platform/qtprinter.h"

#include "platform/units.h"

#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QWidget>

#include <cmath>

namespace tombola {

namespace {

QPageLayout::Orientation qtOrientation(int orientation)
{
    return orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// One window unit is one pixel at this resolution (15 twips).
constexpr double kUnitsPerInch = double(kTwipsPerInch) / kTwipsPerUnit;

} // namespace

QtPrinter::QtPrinter(QPrinter &printer) : m_printer(printer) {}

QtPrinter::~QtPrinter()
{
    endRun();
}

bool QtPrinter::printsToFile() const
{
    return !m_printer.outputFileName().isEmpty();
}

QSizeF QtPrinter::pageSizeTwips() const
{
    QPageLayout layout = m_printer.pageLayout();
    if (m_orientation != 0)
        layout.setOrientation(qtOrientation(m_orientation));
    // Millimetres, not points: Qt rounds a page's size in points to whole ones.
    return layout.fullRect(QPageLayout::Millimeter).size() * (kTwipsPerInch / 25.4);
}

qint32 QtPrinter::pageWidth() const
{
    return static_cast<qint32>(std::lround(pageSizeTwips().width()));
}

qint32 QtPrinter::pageHeight() const
{
    return static_cast<qint32>(std::lround(pageSizeTwips().height()));
}

void QtPrinter::setOrientation(qint16 orientation)
{
    if (orientation != 1 && orientation != 2)
        throw PlatformFailure("invalid page orientation");
    m_orientation = orientation;
    // While a printer job is open its layout stays; the next job takes it.
    if (!m_painter.isActive() || m_pdf)
        m_printer.setPageOrientation(qtOrientation(orientation));
}

void QtPrinter::setOrigin(float scaleLeft, float scaleTop)
{
    if (!std::isfinite(scaleLeft) || !std::isfinite(scaleTop))
        throw PlatformFailure("invalid page origin");
    m_originLeft = scaleLeft;
    m_originTop = scaleTop;
}

void QtPrinter::beginPage()
{
    if (m_pageOpen)
        return;
    if (m_painter.isActive()) {
        // Only a file keeps its document open across pages.
        if (m_orientation != 0)
            m_pdf->setPageOrientation(qtOrientation(m_orientation));
        if (!m_pdf->newPage())
            throw PlatformFailure("cannot start a new page");
        m_pageOpen = true;
        return;
    }
    if (m_orientation != 0)
        m_printer.setPageOrientation(qtOrientation(m_orientation));
    if (printsToFile()) {
        auto pdf = std::make_unique<QPdfWriter>(m_printer.outputFileName());
        pdf->setResolution(1200);
        pdf->setCreator(QStringLiteral("tombola"));
        pdf->setPageLayout(QPageLayout(m_printer.pageLayout().pageSize(),
                                       m_printer.pageLayout().orientation(), QMarginsF()));
        m_pdf = std::move(pdf);
        if (!m_painter.begin(m_pdf.get())) {
            m_pdf.reset();
            throw PlatformFailure("cannot write the file");
        }
    } else {
        m_printer.setFullPage(true);
        if (!m_painter.begin(&m_printer))
            throw PlatformFailure("the printer does not accept the document");
    }
    m_pageOpen = true;
}

void QtPrinter::printForm(QWidget &window)
{
    beginPage();
    QPaintDevice *device = m_painter.device();
    const double twipsToDevice = device->logicalDpiX() / double(kTwipsPerInch);
    const double unitsToDevice = device->logicalDpiX() / kUnitsPerInch;
    const QRect client = window.rect();
    const QWidget::RenderFlags flags = QWidget::DrawWindowBackground | QWidget::DrawChildren;

    m_painter.save();
    m_painter.translate(-m_originLeft * twipsToDevice, -m_originTop * twipsToDevice);
    if (m_pdf) {
        // The widget paints with fonts resolved for its screen, so scaling
        // the painter keeps both positions and point sizes.
        m_painter.scale(unitsToDevice, unitsToDevice);
        window.render(&m_painter, QPoint(), QRegion(client), flags);
    } else {
        // Rendered straight onto a printer Qt would turn the window into one
        // bitmap; a picture replayed on the printer stays vector. The replay
        // maps the picture's dots per inch, which are the screen's, onto the
        // printer's, while a window unit is 1/96 inch whatever the screen.
        QPicture picture;
        window.render(&picture, QPoint(), QRegion(client), flags);
        m_painter.scale(picture.logicalDpiX() / kUnitsPerInch, picture.logicalDpiY() / kUnitsPerInch);
        m_painter.drawPicture(QPoint(0, 0), picture);
    }
    m_painter.restore();
}

void QtPrinter::endDoc()
{
    if (!m_pageOpen)
        return;
    m_pageOpen = false;
    if (m_pdf)
        return;
    if (!m_painter.end())
        throw PlatformFailure("the printer did not take the document");
}

void QtPrinter::endRun()
{
    m_pageOpen = false;
    if (m_painter.isActive())
        m_painter.end();
    m_pdf.reset();
    // The printer keeps the orientation the run printed in, and a printer
    // dialog shown next may change it: from now on the printer itself tells
    // the page size.
    if (m_orientation != 0)
        m_printer.setPageOrientation(qtOrientation(m_orientation));
    m_orientation = 0;
}

} // namespace tombola
