#pragma once

#include "platform/platform.h"

#include <QPainter>

#include <memory>
#include <optional>

class QPdfWriter;
class QPrinter;
class QSaveFile;

namespace tombola {

class PrinterJobs;

// The printer of a print run on a Qt printer. Printing to a printer makes
// each page a job of its own, confirmed once the print service accepts it;
// printing to a file keeps all pages of a run in one PDF document, since
// every new document would truncate the file, and writes it beside the file
// so that it takes the file's place only once it is complete.
class QtPrinter : public Printer
{
public:
    explicit QtPrinter(QPrinter &printer);
    // Ends a run left open, as endRun does.
    ~QtPrinter() override;
    QtPrinter(const QtPrinter &) = delete;
    QtPrinter &operator=(const QtPrinter &) = delete;

    qint32 pageWidth() const override;
    qint32 pageHeight() const override;
    void setOrientation(Orientation orientation) override;
    void setOrigin(float scaleLeft, float scaleTop) override;
    using Printer::printForm;
    void printForm(PageImage &page) override;
    int endDoc() override;
    int endRun() override;
    bool printsToFile() const override;

private:
    void beginPage();
    void beginFile();
    // Closes the run's document: written under its name when every page
    // begun was ended, else dropped, leaving an earlier file as it was.
    int endFile(bool pageLeftOpen);
    QSizeF pageSizeTwips() const;

    QPrinter &m_printer;
    // Applied when the next page begins.
    std::optional<Orientation> m_orientation;
    float m_originLeft = 0;
    float m_originTop = 0;
    QPainter m_painter;
    bool m_pageOpen = false;
    // Into a file: the run's one document and the pages ended in it.
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    int m_filePages = 0;
    // On a printer: the run's jobs.
    std::unique_ptr<PrinterJobs> m_jobs;
};

} // namespace tombola
