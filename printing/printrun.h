#pragma once

#include "generation/int16.h"
#include "platform/platform.h"

#include <QWidget>

namespace tombola {

// What a print run needs of the sheet window.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;
    // Puts a new sheet into the window; may throw (the serial overflow).
    virtual void genera() = 0;
    virtual void setPrintButtonVisible(bool visible) = 0;
    // The window's outer size, frame and title bar included, in twips.
    virtual float outerWidthTwips() const = 0;
    virtual float outerHeightTwips() const = 0;
    // The window whose image is printed.
    virtual QWidget &imageWindow() = 0;
};

// The number of cards asked for and the print run that turns it into pages.
class PrintRun
{
public:
    PrintRun(Platform &platform, CommonDialog &dialog, PrintTarget &target);

    // The print button's click: whole sheets for totale cards, the printer
    // dialog, then one generated sheet per page. Any failure ends the run
    // silently with the button shown again.
    void cmdOK_Click();

    bool running() const { return m_running; }

    Int16 totale = 0;
    Int16 pagine = 0;

private:
    // Steps from the printer dialog to the last page; failures propagate.
    void printPages();

    Platform &m_platform;
    CommonDialog &m_dialog;
    PrintTarget &m_target;
    bool m_running = false;
};

// The offset of the printer's origin that centres a window on the page:
// -(page - window) / 2 in double precision, halves to the even neighbour.
// Throws OverflowError outside 16 bits.
Int16 centringOffset(double pageTwips, double windowTwips);

// Pages of whole sheets of six for a number of cards; 0 for none.
Int16 pagesFor(Int16 cards);

} // namespace tombola
