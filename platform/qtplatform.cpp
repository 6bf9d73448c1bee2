// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/printdialog.h"
#include "platform/qtprinter.h"
#include "platform/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tombola {

namespace {

bool cancelled(const CommonDialog &dialog)
{
    if (dialog.cancelError)
        throw DialogCancelled();
    return false;
}

// Qt's font dialog always offers underline and strikeout; the values it
// fills hold neither, so their group is hidden. The sample shares its row
// and would shrink to a blank strip without a height of its own.
void hideFontEffects(QFontDialog &dialog)
{
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (!group->findChildren<QCheckBox *>().isEmpty())
            group->hide();
        else if (group->findChild<QLineEdit *>())
            group->setMinimumHeight(5 * group->fontMetrics().height());
    }
}

// Qt's font dialog reads the first style of the family it selects even where
// the font database lists that family with none: Windows' alias "MS Shell
// Dlg", the application's default family, is listed so under Wine, and the
// dialog selects the default family by itself for a face it cannot find,
// crashing as it opens. Such families are kept out of its way: the dialog
// is made with a default family that has styles, and they leave its list.
bool hasStyles(const QString &family)
{
    return !family.isEmpty() && !QFontDatabase::styles(family).isEmpty();
}

QString familyWithStyles(const QFont &font)
{
    for (const QString &family : font.families()) {
        if (hasStyles(family))
            return family;
    }
    if (const QString drawn = QFontInfo(font).family(); hasStyles(drawn))
        return drawn;
    for (const QString &family : QFontDatabase::families()) {
        if (hasStyles(family))
            return family;
    }
    return {};
}

// While it lives, the application's default font has a family with styles.
class DefaultFamilyWithStyles
{
public:
    DefaultFamilyWithStyles() : m_saved(QApplication::font())
    {
        if (m_saved.families().isEmpty() || hasStyles(m_saved.families().constFirst()))
            return;
        if (const QString family = familyWithStyles(m_saved); !family.isEmpty()) {
            QFont usable = m_saved;
            usable.setFamilies({family});
            QApplication::setFont(usable);
            m_changed = true;
        }
    }
    ~DefaultFamilyWithStyles()
    {
        if (m_changed)
            QApplication::setFont(m_saved);
    }
    DefaultFamilyWithStyles(const DefaultFamilyWithStyles &) = delete;
    DefaultFamilyWithStyles &operator=(const DefaultFamilyWithStyles &) = delete;

    bool changed() const { return m_changed; }

private:
    QFont m_saved;
    bool m_changed = false;
};

// Takes the families without styles out of the dialog's family list, the
// one list of the dialog that holds family names, keeping the selection.
void dropFamiliesWithoutStyles(QFontDialog &dialog)
{
    const QStringList families = QFontDatabase::families();
    for (QListView *list : dialog.findChildren<QListView *>()) {
        auto *model = qobject_cast<QStringListModel *>(list->model());
        if (!model || model->rowCount() == 0 || !families.contains(model->stringList().constFirst()))
            continue;
        const QString selected = list->currentIndex().data().toString();
        QStringList kept;
        for (const QString &family : model->stringList()) {
            if (hasStyles(family))
                kept.append(family);
        }
        if (kept.size() == model->rowCount())
            return;
        model->setStringList(kept);
        const qsizetype row = std::max<qsizetype>(kept.indexOf(selected), 0);
        if (!kept.isEmpty())
            list->setCurrentIndex(model->index(static_cast<int>(row)));
        return;
    }
}

// The dialog finds the style to select by the font's style name, which Qt
// translates ("Grassetto Corsivo") while its list shows the font's own names
// ("Bold Italic"): with no match it would select the first style. The font's
// own name for its weight and slant is given to it instead.
QFont withOwnStyleName(QFont font)
{
    const QString family = QFontInfo(font).family();
    QString best;
    int bestDistance = 0;
    for (const QString &style : QFontDatabase::styles(family)) {
        // An oblique face counts as italic, and of several weights on the
        // same side of bold the nearest wins (Book rather than ExtraLight).
        const QFont candidate = QFontDatabase::font(family, style, 12);
        if (candidate.bold() != font.bold() || candidate.italic() != font.italic())
            continue;
        const int distance = std::abs(candidate.weight() - font.weight());
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty())
        font.setStyleName(best);
    return font;
}

// A message, question or input box in the font size its owner's window
// asks for, if it asks (kDialogPixelSizeProperty).
void sizeLikeOwner(QWidget &box, const QWidget *owner)
{
    if (!owner)
        return;
    const int pixels = owner->window()->property(kDialogPixelSizeProperty).toInt();
    if (pixels <= 0)
        return;
    QFont font = box.font();
    font.setPixelSize(pixels);
    box.setFont(font);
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

// A face the dialog reports for a substitute keeps the name it was asked
// by, so confirming the dialog unchanged leaves the font as it was.
QString faceAfterDialog(const QString &askedFace, const QFont &chosen)
{
    const QFont asked = makeFont(FontSpec{askedFace});
    if (!askedFace.isEmpty() && !asked.families().isEmpty()
        && chosen.family().compare(asked.families().constFirst(), Qt::CaseInsensitive) == 0)
        return askedFace;
    return chosen.family();
}

// Qt's dialog offers whole point sizes only; confirming it at the size it
// showed keeps a fractional size such as 8.25 as it was.
float sizeAfterDialog(float askedSize, const QFont &chosen)
{
    if (qRound(askedSize) == chosen.pointSizeF())
        return askedSize;
    return static_cast<float>(chosen.pointSizeF());
}

// The dialog belongs to its owner window, which may go first; the pointer
// then turns null and the run counts as stopped.
class QtProgress : public Progress
{
public:
    explicit QtProgress(QWidget *owner) : m_dialog(new QProgressDialog(owner))
    {
        m_dialog->setWindowTitle(QStringLiteral("Stampa"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setCancelButtonText(QStringLiteral("Annulla"));
        m_dialog->setMinimumDuration(1000);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setRange(0, 1);
        m_dialog->setValue(0);
    }
    ~QtProgress() override { delete m_dialog.data(); }
    QtProgress(const QtProgress &) = delete;
    QtProgress &operator=(const QtProgress &) = delete;

    void setPage(int page, int total) override
    {
        if (!m_dialog)
            return;
        // Updating the window runs its event loop and redraws it, which
        // costs more than printing a page: ten updates a second are enough
        // to follow the run and to notice "Annulla".
        if (m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < kUpdateMs && page != total)
            return;
        m_sinceUpdate.start();
        m_dialog->setMaximum(std::max(total, 1));
        m_dialog->setLabelText(QStringLiteral("Stampa della pagina %1 di %2").arg(page).arg(total));
        // The bar shows the pages already done.
        m_dialog->setValue(std::clamp(page - 1, 0, std::max(total, 1)));
    }

    bool cancelled() const override { return !m_dialog || m_dialog->wasCanceled(); }

private:
    static constexpr qint64 kUpdateMs = 100;

    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
};

class QtPlatform : public Platform
{
public:
    bool showFont(CommonDialog &dialog, QWidget *owner) override
    {
        const float size = dialog.fontSize > 0 ? dialog.fontSize : 8.0f;
        QFont shown = withOwnStyleName(makeFont({dialog.fontName, size, dialog.fontBold, dialog.fontItalic}));
        std::optional<DefaultFamilyWithStyles> usableDefault(std::in_place);
        if (usableDefault->changed())
            shown.setFamilies({familyWithStyles(shown)});
        QFontDialog picker(owner);
        picker.setOption(QFontDialog::DontUseNativeDialog);
        picker.setWindowTitle(QStringLiteral("Carattere"));
        picker.setCurrentFont(shown);
        usableDefault.reset();
        dropFamiliesWithoutStyles(picker);
        // Another writing system fills the list again.
        if (auto *writingSystems = picker.findChild<QComboBox *>()) {
            QObject::connect(writingSystems, &QComboBox::activated, &picker,
                             [&picker] { dropFamiliesWithoutStyles(picker); });
        }
        hideFontEffects(picker);
        if (picker.exec() != QDialog::Accepted)
            return cancelled(dialog);
        const QFont chosen = picker.selectedFont();
        dialog.fontName = faceAfterDialog(dialog.fontName, chosen);
        dialog.fontSize = sizeAfterDialog(size, chosen);
        dialog.fontBold = chosen.bold();
        dialog.fontItalic = chosen.italic();
        return true;
    }

    bool showColor(CommonDialog &dialog, QWidget *owner) override
    {
        QColorDialog picker(owner);
        picker.setOption(QColorDialog::DontUseNativeDialog);
        picker.setWindowTitle(QStringLiteral("Colore"));
        // Without the current colour asked for, the dialog starts from its
        // own default. Qt's dialog always opens expanded.
        if (dialog.flags & CommonDialog::kColorInitial)
            picker.setCurrentColor(dialog.color);
        if (picker.exec() != QDialog::Accepted)
            return cancelled(dialog);
        dialog.color = picker.selectedColor().toRgb();
        return true;
    }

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

    QString inputBox(QWidget *owner, const QString &prompt, const QString &title) override
    {
        QInputDialog box(owner);
        sizeLikeOwner(box, owner);
        box.setInputMode(QInputDialog::TextInput);
        box.setWindowTitle(title);
        // Lines of a prompt may be separated by a lone carriage return,
        // which a Qt label would not break at.
        QString shown = prompt;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setLabelText(shown);
        box.setTextValue(QString());
        box.setOkButtonText(QStringLiteral("OK"));
        box.setCancelButtonText(QStringLiteral("Annulla"));
        if (box.exec() != QDialog::Accepted)
            return QString();
        return box.textValue();
    }

    Printer &printer() override { return printerAdapter(); }

    std::unique_ptr<Progress> openProgress(QWidget *owner) override
    {
        return std::make_unique<QtProgress>(owner);
    }

    void openWebPage(const QString &address) override
    {
        const QUrl url(address.trimmed(), QUrl::StrictMode);
        // Only web pages: any other target could start a program or open a
        // local file.
        if (!url.isValid() || url.host().isEmpty()
            || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            return;
        QDesktopServices::openUrl(url);
    }

    PicturePtr loadPicture(const std::filesystem::path &file) override { return loadPictureFile(file); }

    void beep() override { QApplication::beep(); }

    void showMessage(QWidget *owner, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
        sizeLikeOwner(box, owner);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.exec();
    }

    bool askYesNo(QWidget *owner, const QString &title, const QString &question) override
    {
        QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, owner);
        sizeLikeOwner(box, owner);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        // "n" answers "No" as well; no key but Enter answers "Sì".
        box.button(QMessageBox::No)->setShortcut(QKeySequence(Qt::Key_N));
        box.setDefaultButton(QMessageBox::Yes);
        // Escape and the window's close button answer "No".
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    QStringList openFileNames(QWidget *owner, const QString &title, const QString &folder,
                              const QString &filter) override
    {
        QFileDialog picker(owner, title, folder, filter);
        picker.setOption(QFileDialog::DontUseNativeDialog);
        picker.setFileMode(QFileDialog::ExistingFiles);
        picker.setAcceptMode(QFileDialog::AcceptOpen);
        if (picker.exec() != QDialog::Accepted)
            return {};
        return picker.selectedFiles();
    }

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
        if (!askYesNo(owner, QStringLiteral("Stampa"),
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

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QtPrinter> m_adapter;
};

} // namespace

std::unique_ptr<Platform> makeQtPlatform()
{
    return std::make_unique<QtPlatform>();
}

} // namespace tombola
