// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/printsupport.h"
#include "platform/programlibrary.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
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
#include <QProgressDialog>
#include <QPushButton>
#include <QStringListModel>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tombola {

namespace {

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
        return printSupport().showPrinter(dialog, owner);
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

    Printer &printer() override { return printSupport().printer(); }
    bool printDocument(QWidget *owner, DocumentTarget target, const QString &suggestedFile,
                       Document &document) override
    {
        return printSupport().printDocument(owner, target, suggestedFile, document);
    }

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

private:
    // Loaded on first use: few runs of the program print.
    PrintSupport &printSupport()
    {
        if (!m_print)
            m_print = loadPrintSupport(*this);
        return *m_print;
    }

    std::unique_ptr<PrintSupport> m_print;
};

} // namespace

std::unique_ptr<PrintSupport> loadPrintSupport(Platform &questions)
{
    try {
        using Make = PrintSupport *(*)(Platform *);
        const auto make
            = reinterpret_cast<Make>(programLibraryEntry("tombola_print", "tombola_make_print_support"));
        return std::unique_ptr<PrintSupport>(make(&questions));
    } catch (const PlatformFailure &failure) {
        throw PlatformFailure(std::string("La stampa non è disponibile: ") + failure.what() + ".");
    }
}

std::unique_ptr<Platform> makeQtPlatform()
{
    return std::make_unique<QtPlatform>();
}

} // namespace tombola
