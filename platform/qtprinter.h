#pragma once

#include "platform/platform.h"

#include <QPainter>

#include <memory>

class QPdfWriter;
class QPrinter;

namespace tombola {

// The printer of a print run on a Qt printer. Printing to a printer makes
// each page a job of its own; printing to a file keeps all pages of a run in
// one PDF document, since every new document would truncate the file.
class QtPrinter : public Printer
{
public:
    explicit QtPrinter(QPrinter &printer);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter &) = delete;
    QtPrinter &operator=(const QtPrinter &) = delete;

    qint32 pageWidth() const override;
    qint32 pageHeight() const override;
    void setOrientation(qint16 orientation) override;
    void setOrigin(float scaleLeft, float scaleTop) override;
    void printForm(QWidget &window) override;
    void endDoc() override;
    void endRun() override;

    bool printsToFile() const;

private:
    void beginPage();
    QSizeF pageSizeTwips() const;

    QPrinter &m_printer;
    // Applied when the next page begins.
    int m_orientation = 0;
    float m_originLeft = 0;
    float m_originTop = 0;
    std::unique_ptr<QPdfWriter> m_pdf;
    QPainter m_painter;
    bool m_pageOpen = false;
};

} // namespace tombola
