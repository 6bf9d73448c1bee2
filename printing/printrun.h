#pragma once

#include "card/card.h"
#include "generation/int16.h"

#include <QString>

#include <deque>
#include <exception>
#include <optional>
#include <span>

class QPainter;
class QWidget;

namespace tombola {

class Platform;
struct CommonDialog;

// The six cards of one printed page, as they stand on paper.
using SheetCards = Sheet;

// What a print run needs of the sheet window.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;
    // Makes a new sheet and shows it in the window; may throw (the serial
    // overflow).
    virtual SheetCards genera() = 0;
    virtual void setPrintButtonVisible(bool visible) = 0;
    // While held the window keeps the size and state it has now, so that
    // every page of a run is printed from the same window as the first.
    virtual void holdWindow(bool held) = 0;
    // The window's outer size, frame and title bar included, in twips.
    virtual float outerWidthTwips() const = 0;
    virtual float outerHeightTwips() const = 0;
    // The window whose image is printed.
    virtual QWidget &imageWindow() = 0;
    // Paints the window's image showing the sheet, in window units with the
    // top-left corner of its client area at (0, 0).
    virtual void paintSheet(QPainter &painter, const SheetCards &sheet) = 0;
};

// Listens to print runs for the sheets that reached paper. A call that
// throws ends the run like a printer's failure, its message (in Italian)
// told to the user.
class PrintRecord
{
public:
    virtual ~PrintRecord() = default;
    // After the printer dialog, before the first page of a run of pages.
    virtual void runStarted(int pages) = 0;
    // On a printer, a page's sheet just before the page is sent as a job of
    // its own: it may reach paper even if nothing more is heard of it. Not
    // for a file, whose pages exist only once the whole file does.
    virtual void sheetSending(const SheetCards &) {}
    // These pages' sheets are confirmed printed, in the order printed: on a
    // printer once the print service accepted each job (each announced by
    // sheetSending before), into a file once the whole document is written.
    // A page that failed, was cancelled or was never printed never comes
    // here.
    virtual void sheetsPrinted(std::span<const SheetCards> sheets) = 0;
    // The run has ended, whatever its end.
    virtual void runEnded() = 0;
};

// Where and why a run stopped, as told to the user once it has ended.
struct RunFailure
{
    int page = 1; // the page that failed, 1 for the first
    int pages = 0; // the pages the run was to print
    int printed = 0;
    // The document failed as it was closed, after its last page had ended.
    bool atClose = false;
    QString reason;

    friend bool operator==(const RunFailure &, const RunFailure &) = default;
};

// The message for a failed run: which page, why, and how many pages were
// printed before it.
QString failureMessage(const RunFailure &failure);

// The number of cards asked for and the print run that turns it into pages.
class PrintRun
{
public:
    PrintRun(Platform &platform, CommonDialog &dialog, PrintTarget &target);

    // The print button's click: whole sheets for totale cards, the printer
    // dialog, then one generated sheet per page. The run ends at the first
    // failure with the button shown again and then tells the user why; a
    // cancelled dialog or "Annulla" ends it silently.
    void cmdOK_Click();

    bool running() const { return m_running; }
    // Null for none; it must outlive the runs it hears of.
    void setRecord(PrintRecord *record) { m_record = record; }

    Int16 totale = 0;
    Int16 pagine = 0;

private:
    // Steps from the printer dialog to the last page; failures propagate.
    void printPages();
    void confirm(int pages);
    // Notes the first failure of a run, unless the user chose it.
    void noteFailure(std::exception_ptr failure, bool atClose);

    Platform &m_platform;
    CommonDialog &m_dialog;
    PrintTarget &m_target;
    PrintRecord *m_record = nullptr;
    bool m_running = false;

    // The run in progress.
    bool m_started = false;
    int m_page = 0;
    int m_printed = 0;
    // Cards of pages ended but not yet confirmed, oldest first.
    std::deque<SheetCards> m_unconfirmed;
    std::optional<RunFailure> m_failure;
};

// The offset of the printer's origin that centres a window on the page:
// -(page - window) / 2 in double precision, halves to the even neighbour.
// Throws OverflowError outside 16 bits.
Int16 centringOffset(double pageTwips, double windowTwips);

// Pages of whole sheets of six for a number of cards; 0 for none.
Int16 pagesFor(Int16 cards);

} // namespace tombola
