// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"

#include <functional>
#include <memory>

class QPainter;
class QPdfWriter;
class QPrinter;

namespace tombola {

// The pages of a run on a printer, each sent as a print job of its own, and
// each job's fate read back from the print service. Which print system it
// talks to is chosen by the build: one source file per system.
class PrinterJobs
{
public:
    virtual ~PrinterJobs() = default;

    // Opens the next page's job in the printer's current page layout and
    // begins the painter on it, its origin at the paper's corner.
    virtual void begin(QPainter &painter) = 0;
    // Ends the painter and hands the page to the print service. Returns once
    // the service has accepted the job; throws PrintFailure with the
    // service's reason otherwise, or once the cancel check says true or the
    // service has not answered for the deadline (printDeadlines().answer).
    virtual void end(QPainter &painter) = 0;
    // Drops the page begun last without sending it.
    virtual void abandon(QPainter &painter) = 0;
    // Asked while a page is sent; empty for none.
    virtual void setCancelCheck(std::function<bool()> cancelled) = 0;
    // Once the run's last page has been sent: follows its jobs as
    // Printer::watchRun says. These jobs take no more pages.
    virtual std::unique_ptr<RunWatch> watch(std::function<void(const RunNews &)> onNews) = 0;
};

// The jobs of the printer chosen in the printer dialog.
std::unique_ptr<PrinterJobs> makePrinterJobs(QPrinter &printer);

// Sets up a PDF writer for pages like the printer's: its paper and
// orientation, no margins, at a resolution fine enough for vector output.
void setUpPdfWriter(QPdfWriter &pdf, const QPrinter &printer);

} // namespace tombola
