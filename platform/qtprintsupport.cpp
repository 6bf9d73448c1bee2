// The printer dialog and the printer of the Qt platform: the library the
// program loads when it first prints (platform/printsupport.h).
#include "platform/printsupport.h"

#include "platform/qtprinter.h"

#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>

namespace tombola {

namespace {

bool cancelled(const CommonDialog &dialog)
{
    if (dialog.cancelError)
        throw DialogCancelled();
    return false;
}

// A run prints every page it makes, each a new sheet, so the dialog's page
// range, copies and page order would only be ignored: they are not offered.
void hideRangeAndCopies(QPrintDialog &dialog)
{
    for (const char *name : {"gbPrintRange", "groupBox"}) {
        if (auto *group = dialog.findChild<QGroupBox *>(QLatin1String(name)))
            group->hide();
    }
}

class QtPrintSupport : public PrintSupport
{
public:
    bool showPrinter(CommonDialog &dialog, QWidget *owner) override
    {
        QtPrinter &adapter = printerAdapter();
        // The dialog may change the printer under a run: a run still open
        // (every print run ends its own) ends here.
        try {
            adapter.endRun();
        } catch (const PlatformFailure &) {}
        QPrinter &printer = *m_printer;
        const QPageLayout::Orientation before = printer.pageLayout().orientation();
        if (dialog.orientation)
            printer.setPageOrientation(dialog.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
        QPrintDialog picker(&printer, owner);
        picker.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        // The dialog shows its range group again as it opens: hide them once
        // it is open.
        QTimer::singleShot(0, &picker, [&picker] { hideRangeAndCopies(picker); });
        if (picker.exec() != QDialog::Accepted) {
            printer.setPageOrientation(before);
            return cancelled(dialog);
        }
        // Every page is a sheet of its own: a copy would repeat its cards,
        // numbers and serials alike.
        printer.setCopyCount(1);
        printer.setCollateCopies(false);
        printer.setPageOrder(QPrinter::FirstPageFirst);
        // For a printer Qt leaves the dialog's colour choice to the printer's
        // own options, which a queue without a driver description lacks; the
        // jobs send it to the print service themselves.
        if (auto *grey = picker.findChild<QRadioButton *>(QStringLiteral("grayscale"));
            grey && printer.outputFormat() == QPrinter::NativeFormat)
            printer.setColorMode(grey->isChecked() ? QPrinter::GrayScale : QPrinter::Color);
        dialog.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
            ? Orientation::Landscape
            : Orientation::Portrait;
        return true;
    }

    Printer &printer() override { return printerAdapter(); }

private:
    // Made on first use: finding the default printer asks the print system.
    QtPrinter &printerAdapter()
    {
        if (!m_printer) {
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            // The cards are designed in colour; a queue without a driver
            // description would otherwise default to greyscale.
            m_printer->setColorMode(QPrinter::Color);
            m_adapter = std::make_unique<QtPrinter>(*m_printer);
        }
        return *m_adapter;
    }

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QtPrinter> m_adapter;
};

} // namespace

} // namespace tombola

tombola::PrintSupport *tombola_make_print_support()
{
    return new tombola::QtPrintSupport;
}
