// Print jobs through Qt's own printer, where no print system of our own is
// reached (Windows): a job counts as accepted when Qt ends it without error,
// which on Windows is when the spooler has taken the whole document (its
// StartDoc, EndPage and EndDoc all succeeded). What the printer does with a
// spooled job afterwards (out of paper, jammed, deleted from the queue) is
// not seen here.
#include "platform/printerjobs.h"

#include "platform/platform.h"

#include <QPainter>
#include <QPrinter>

namespace tombola {

namespace {

class QtPrinterJobs : public PrinterJobs
{
public:
    explicit QtPrinterJobs(QPrinter &printer) : m_printer(printer) {}

    void begin(QPainter &painter) override
    {
        m_printer.setFullPage(true);
        if (!painter.begin(&m_printer))
            throw PlatformFailure("La stampante non accetta il lavoro.");
    }

    void end(QPainter &painter) override
    {
        if (!painter.end() || m_printer.printerState() == QPrinter::Error)
            throw PlatformFailure("La stampante non ha accettato il lavoro.");
    }

    void abandon(QPainter &painter) override
    {
        if (!painter.isActive())
            return;
        m_printer.abort();
        painter.end();
    }

private:
    QPrinter &m_printer;
};

} // namespace

std::unique_ptr<PrinterJobs> makePrinterJobs(QPrinter &printer)
{
    return std::make_unique<QtPrinterJobs>(printer);
}

} // namespace tombola
