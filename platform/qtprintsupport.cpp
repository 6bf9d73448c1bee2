// SPDX-License-Identifier: GPL-3.0-or-later
// The printer dialog and the printer of the Qt platform: the library the
// program loads when it first prints (platform/printsupport.h).
#include "platform/printsupport.h"

#include "platform/printdialog.h"
#include "platform/qtprinter.h"
#include "platform/units.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QStandardPaths>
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
    explicit QtPrintSupport(Platform &questions) : m_questions(questions) {}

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
        if (printDialogNeedsPrinter() && QPrinterInfo::availablePrinterNames().isEmpty()) {
            if (!choosePdfFile(printer, owner)) {
                printer.setPageOrientation(before);
                return cancelled(dialog);
            }
            dialog.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                ? Orientation::Landscape
                : Orientation::Portrait;
            return true;
        }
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

    bool printDocument(QWidget *owner, DocumentTarget target, const QString &suggestedFile,
                       Document &document) override
    {
        // A printer of its own: the cards' printer keeps its choices.
        QPrinter printer(QPrinter::HighResolution);
        printer.setColorMode(QPrinter::Color);
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setDocName(QFileInfo(suggestedFile).completeBaseName());
        const bool noPrinter = printDialogNeedsPrinter() && QPrinterInfo::availablePrinterNames().isEmpty();
        if (target == DocumentTarget::PdfFile || noPrinter) {
            if (!chooseDocumentFile(printer, owner, suggestedFile))
                return false;
        } else {
            QPrintDialog picker(&printer, owner);
            picker.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
            if (picker.exec() != QDialog::Accepted)
                return false;
            printer.setCopyCount(1);
        }
        QtPrinter adapter(printer);
        const QSizeF page(adapter.pageWidth() / double(kTwipsPerUnit),
                          adapter.pageHeight() / double(kTwipsPerUnit));
        const int pages = document.pageCount(page);
        for (int i = 0; i < pages; ++i) {
            DocumentPage image(document, i, page);
            adapter.printForm(image);
            adapter.endDoc();
        }
        adapter.endRun();
        return true;
    }

private:
    // One page of a document, as the printer takes a window's image.
    class DocumentPage : public PageImage
    {
    public:
        DocumentPage(Document &document, int page, QSizeF size)
            : m_document(document)
            , m_page(page)
            , m_size(size)
        {}
        QWidget &window() override { return m_document.window(); }
        void paint(QPainter &painter) override { m_document.paintPage(painter, m_page, m_size); }

    private:
        Document &m_document;
        int m_page;
        QSizeF m_size;
    };

    static bool chooseDocumentFile(QPrinter &printer, QWidget *owner, const QString &suggestedFile)
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QFileDialog picker(owner, QStringLiteral("Salva in un file PDF"), folder,
                           QStringLiteral("File PDF (*.pdf)"));
        picker.setOption(QFileDialog::DontUseNativeDialog);
        picker.setAcceptMode(QFileDialog::AcceptSave);
        picker.setFileMode(QFileDialog::AnyFile);
        picker.setDefaultSuffix(QStringLiteral("pdf"));
        picker.selectFile(suggestedFile);
        if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(picker.selectedFiles().constFirst());
        return true;
    }

    // With no printer installed, where the print dialog would not open: the
    // user is told so and may print into a PDF file instead.
    bool choosePdfFile(QPrinter &printer, QWidget *owner)
    {
        if (!m_questions.askYesNo(
                owner, QStringLiteral("Stampa"),
                QStringLiteral("Nessuna stampante installata.\n\nLe cartelle si possono stampare in un "
                               "file PDF, da stampare poi o da inviare. Stampare in un file PDF?")))
            return false;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QFileDialog picker(owner, QStringLiteral("Stampa in un file PDF"), folder,
                           QStringLiteral("File PDF (*.pdf)"));
        picker.setOption(QFileDialog::DontUseNativeDialog);
        picker.setAcceptMode(QFileDialog::AcceptSave);
        picker.setFileMode(QFileDialog::AnyFile);
        picker.setDefaultSuffix(QStringLiteral("pdf"));
        picker.selectFile(QStringLiteral("cartelle.pdf"));
        if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(picker.selectedFiles().constFirst());
        printer.setCopyCount(1);
        return true;
    }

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

    Platform &m_questions;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QtPrinter> m_adapter;
};

} // namespace

} // namespace tombola

tombola::PrintSupport *tombola_make_print_support(tombola::Platform *questions)
{
    return new tombola::QtPrintSupport(*questions);
}
