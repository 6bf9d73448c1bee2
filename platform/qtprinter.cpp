#include "platform/qtprinter.h"

#include "platform/allocator.h"
#include "platform/foldersync.h"
#include "platform/printerjobs.h"
#include "platform/units.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <cmath>
#include <system_error>

namespace tombola {

namespace {

QPageLayout::Orientation qtOrientation(Orientation orientation)
{
    return orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// One window unit is one pixel at this resolution (15 twips).
constexpr double kUnitsPerInch = double(kTwipsPerInch) / kTwipsPerUnit;

// Why the run's file could not be written, for the user. A full disk is
// told as such; Qt reports it only by the system's text for the error.
PlatformFailure fileFailure(const QSaveFile &file)
{
    const QString name = QDir::toNativeSeparators(file.fileName());
    if (file.errorString() == qt_error_string(int(std::errc::no_space_on_device)))
        return PlatformFailure(QStringLiteral("Spazio su disco esaurito: il file «%1» non è stato salvato.")
                                   .arg(name)
                                   .toStdString());
    return PlatformFailure(
        QStringLiteral("Il file «%1» non è stato salvato: %2").arg(name, file.errorString()).toStdString());
}

} // namespace

void setUpPdfWriter(QPdfWriter &pdf, const QPrinter &printer)
{
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("tombola"));
    pdf.setPageLayout(
        QPageLayout(printer.pageLayout().pageSize(), printer.pageLayout().orientation(), QMarginsF()));
}

QtPrinter::QtPrinter(QPrinter &printer) : m_printer(printer) {}

QtPrinter::~QtPrinter()
{
    try {
        endRun();
    } catch (const PlatformFailure &) {
        // Whoever needs to know ends the run first.
    }
}

bool QtPrinter::printsToFile() const
{
    return !m_printer.outputFileName().isEmpty();
}

QSizeF QtPrinter::pageSizeTwips() const
{
    QPageLayout layout = m_printer.pageLayout();
    if (m_orientation)
        layout.setOrientation(qtOrientation(*m_orientation));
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

void QtPrinter::setOrientation(Orientation orientation)
{
    if (orientation != Orientation::Portrait && orientation != Orientation::Landscape)
        throw PlatformFailure("Orientamento della pagina sconosciuto.");
    m_orientation = orientation;
}

void QtPrinter::setOrigin(float scaleLeft, float scaleTop)
{
    if (!std::isfinite(scaleLeft) || !std::isfinite(scaleTop))
        throw PlatformFailure("Posizione della pagina non valida.");
    m_originLeft = scaleLeft;
    m_originTop = scaleTop;
}

void QtPrinter::beginFile()
{
    m_file = std::make_unique<QSaveFile>(m_printer.outputFileName());
    if (!m_file->open(QIODevice::WriteOnly)) {
        const PlatformFailure failure = fileFailure(*m_file);
        m_file.reset();
        throw failure;
    }
    m_pdf = std::make_unique<QPdfWriter>(m_file.get());
    setUpPdfWriter(*m_pdf, m_printer);
    m_filePages = 0;
    if (!m_painter.begin(m_pdf.get())) {
        m_pdf.reset();
        m_file.reset();
        throw PlatformFailure("Il documento PDF non ha potuto essere cominciato.");
    }
}

void QtPrinter::beginPage()
{
    if (m_pageOpen)
        return;
    keepPrintBuffers();
    if (m_orientation)
        m_printer.setPageOrientation(qtOrientation(*m_orientation));
    if (m_pdf) {
        if (m_orientation)
            m_pdf->setPageOrientation(qtOrientation(*m_orientation));
        if (!m_pdf->newPage())
            throw PlatformFailure("Il documento PDF non ha potuto cominciare una nuova pagina.");
    } else if (printsToFile()) {
        beginFile();
    } else {
        if (!m_jobs)
            m_jobs = makePrinterJobs(m_printer);
        m_jobs->begin(m_painter);
    }
    m_pageOpen = true;
}

void QtPrinter::printForm(PageImage &page)
{
    beginPage();
    const QPaintDevice *device = m_painter.device();
    const double twipsToDevice = device->logicalDpiX() / double(kTwipsPerInch);
    const double unitsToDevice = device->logicalDpiX() / kUnitsPerInch;
    m_painter.save();
    m_painter.translate(-m_originLeft * twipsToDevice, -m_originTop * twipsToDevice);
    m_painter.scale(unitsToDevice, unitsToDevice);
    page.paint(m_painter);
    m_painter.restore();
}

int QtPrinter::endDoc()
{
    if (!m_pageOpen)
        return 0;
    m_pageOpen = false;
    if (m_pdf) {
        // The PDF writer hands a page to the file as the next one begins:
        // a disk that fills up shows here, a page late but long before the
        // run's end.
        if (!m_file->flush() || m_file->error() != QFileDevice::NoError) {
            // The write that fills the disk stores part of its data, which
            // the system does not count as an error; the next write, of
            // what is left, names the reason.
            m_file->flush();
            throw fileFailure(*m_file);
        }
        ++m_filePages;
        return 0;
    }
    m_jobs->end(m_painter);
    return 1;
}

int QtPrinter::endFile(bool pageLeftOpen)
{
    const bool written = m_painter.end();
    m_pdf.reset();
    // Dropped uncommitted, the save file removes what it wrote. A page
    // begun and never ended may hold half a sheet: the document goes rather
    // than show it.
    const std::unique_ptr<QSaveFile> file = std::move(m_file);
    const QString name = QDir::toNativeSeparators(file->fileName());
    if (pageLeftOpen)
        throw PlatformFailure(
            QStringLiteral("L'ultima pagina è rimasta incompleta: il file «%1» non è stato salvato.")
                .arg(name)
                .toStdString());
    if (!written)
        throw PlatformFailure(
            QStringLiteral("Il documento PDF non è stato completato: il file «%1» non è stato salvato.")
                .arg(name)
                .toStdString());
    // The save file syncs its data before it moves it into place; the
    // folder, then, keeps the new name.
    if (!file->commit())
        throw fileFailure(*file);
    QString reason;
    if (!syncFolder(QFileInfo(file->fileName()).absolutePath(), reason))
        throw PlatformFailure(
            QStringLiteral(
                "Il file «%1» è stato scritto, ma la cartella non ha potuto registrarlo sul disco: %2")
                .arg(name, reason)
                .toStdString());
    return m_filePages;
}

int QtPrinter::endRun()
{
    const bool pageLeftOpen = m_pageOpen;
    m_pageOpen = false;
    if (m_jobs && m_painter.isActive())
        m_jobs->abandon(m_painter);
    m_jobs.reset();
    // The printer keeps the orientation the run printed in, and a printer
    // dialog shown next may change it: from now on the printer itself tells
    // the page size.
    if (m_orientation)
        m_printer.setPageOrientation(qtOrientation(*m_orientation));
    m_orientation.reset();
    if (!m_file)
        return 0;
    return endFile(pageLeftOpen);
}

} // namespace tombola
