#include "printing/printrun.h"

#include "printing/rounding.h"

namespace tombola {

namespace {

// The sheet's page fits only across a landscape sheet of paper, so the
// printer dialog opens with landscape chosen; the user may still change it.
constexpr qint32 kLandscape = 2;

constexpr int kCardsPerPage = 6;

} // namespace

PrintRun::PrintRun(Platform &platform, CommonDialog &dialog, PrintTarget &target)
    : m_platform(platform), m_dialog(dialog), m_target(target)
{
}

Int16 pagesFor(Int16 cards)
{
    const int n = cards.value();
    if (n < 1)
        return 0;
    return n / kCardsPerPage + (n % kCardsPerPage == 0 ? 0 : 1);
}

Int16 centringOffset(double pageTwips, double windowTwips)
{
    const std::optional<Int16> offset = roundedInt16(-(pageTwips - windowTwips) / 2);
    if (!offset)
        throw OverflowError("print origin outside 16 bits");
    return *offset;
}

void PrintRun::cmdOK_Click()
{
    // A progress window keeps events flowing; the run must not start again
    // from inside itself.
    if (m_running || totale < 1)
        return;
    pagine = pagesFor(totale);
    m_dialog.cancelError = true;

    m_running = true;
    try {
        printPages();
    } catch (...) {
        // Any failure, a cancelled dialog included, ends the run silently;
        // the pages already ended stay printed.
    }
    try {
        m_platform.printer().endRun();
    } catch (...) {
    }
    m_target.setPrintButtonVisible(true);
    m_running = false;
}

void PrintRun::printPages()
{
    QWidget &window = m_target.imageWindow();
    m_target.setPrintButtonVisible(false);

    m_dialog.orientation = kLandscape;
    if (!m_platform.showPrinter(m_dialog, &window))
        return;
    const Int16 o = m_dialog.orientation;

    Printer &printer = m_platform.printer();
    const Int16 dx = centringOffset(printer.pageWidth(), m_target.outerWidthTwips());
    const Int16 dy = centringOffset(printer.pageHeight(), m_target.outerHeightTwips());

    const int n = pagine.value();
    const std::unique_ptr<Progress> progress = m_platform.openProgress(&window);
    for (int p = 1; p <= n; ++p) {
        if (progress)
            progress->setPage(p, n);
        m_target.genera();
        printer.setOrientation(o.value());
        printer.setOrigin(dx.value(), dy.value());
        printer.printForm(window);
        printer.endDoc();
        if (progress && progress->cancelled())
            return;
    }
}

} // namespace tombola
