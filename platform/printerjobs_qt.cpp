// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs through Qt's own printer, where no print system of our own is
// reached (Windows): a job counts as accepted when Qt ends it without error,
// which on Windows is when the spooler has taken the whole document (its
// StartDoc, EndPage and EndDoc all succeeded). What the printer does with a
// spooled job afterwards (out of paper, jammed, deleted from the queue) is
// not seen here.
#include "platform/printerjobs.h"

#include "platform/platform.h"

#include <QObject>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

namespace tombola {

namespace {

// Qt tells nothing of a job after it took it: every page's end is unknown,
// and said so at once.
class UnknownEnds : public RunWatch
{
public:
    UnknownEnds(int pages, std::function<void(const RunNews &)> onNews)
    {
        RunNews news;
        for (int page = 1; page <= pages; ++page)
            news.pages.push_back({page, PageVerdict::Unknown});
        news.finished = true;
        QTimer::singleShot(0, &m_context, [onNews = std::move(onNews), news] { onNews(news); });
    }

private:
    QObject m_context;
};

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
            throw PrintFailure(PrintProblem::Other, m_printer.printerName());
        ++m_accepted;
    }

    void abandon(QPainter &painter) override
    {
        if (!painter.isActive())
            return;
        m_printer.abort();
        painter.end();
    }

    void setCancelCheck(std::function<bool()>) override {}

    std::unique_ptr<RunWatch> watch(std::function<void(const RunNews &)> onNews) override
    {
        if (m_accepted == 0)
            return nullptr;
        return std::make_unique<UnknownEnds>(m_accepted, std::move(onNews));
    }

private:
    QPrinter &m_printer;
    int m_accepted = 0;
};

} // namespace

std::unique_ptr<PrinterJobs> makePrinterJobs(QPrinter &printer)
{
    return std::make_unique<QtPrinterJobs>(printer);
}

} // namespace tombola
