// The designer window's handlers; its construction is in frmscegli_layout.cpp.
#include "designer/frmscegli.h"

#include "designer/filelists.h"
#include "platform/controls.h"
#include "platform/datafolders.h"
#include "settings/settings.h"
#include "sheet/cardlook.h"
#include "sheet/frmcart.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tombola {

namespace {

const QString kFolderPattern = QStringLiteral("*.Ico;*.BMP;*.GIF;*.JPG");

// The font dialog lists screen and printer fonts without effects; read as
// colour-dialog flags the same value opens it expanded on the current colour.
constexpr qint32 kFontFlags = CommonDialog::kScreenFonts | CommonDialog::kPrinterFonts;

} // namespace

frmCart *frmScegli::sheetWindow() const
{
    return m_sheet;
}

CardStyle frmScegli::cardStyle() const
{
    return m_style;
}

void frmScegli::forEachNumberCell(const std::function<void(Label &)> &apply)
{
    for (int c = 0; c < 9; ++c) {
        apply(*m_ui.lblC[c]);
        apply(*m_ui.Lbl2[c]);
        apply(*m_ui.Lbl3[c]);
    }
}

// ---------------------------------------------------------------- phrase and numbers

void frmScegli::txtFrase_Change()
{
    m_style.phrase = m_ui.txtFrase->text();
    m_ui.Label1[0]->setText(m_style.phrase);
}

void frmScegli::txtFrase_GotFocus()
{
    m_ui.txtFrase->setSelection(0, int(m_ui.txtFrase->text().size()));
}

// A cancelled dialog leaves the card alone: copying the dialog's untouched
// values would reset the design to the dialog's defaults.
void frmScegli::cmdCar_Click()
{
    m_CommonDialog1.flags = kFontFlags;
    if (!m_platform.showFont(m_CommonDialog1, this))
        return;
    m_style.phraseFont = {m_CommonDialog1.fontName, m_CommonDialog1.fontSize, m_CommonDialog1.fontBold,
                          m_CommonDialog1.fontItalic};
    m_ui.Label1[0]->setFontSpec(m_style.phraseFont);
}

void frmScegli::cmdCol_Click()
{
    if (!m_platform.showColor(m_CommonDialog1, this))
        return;
    m_style.phraseColor = m_CommonDialog1.color;
    m_ui.Label1[0]->setForeColor(m_style.phraseColor);
}

// The numbers keep their colour: only Command3 recolours them.
void frmScegli::Command1_Click()
{
    m_CommonDialog1.flags = kFontFlags;
    if (!m_platform.showFont(m_CommonDialog1, this))
        return;
    const FontSpec font{m_CommonDialog1.fontName, m_CommonDialog1.fontSize, m_CommonDialog1.fontBold,
                        m_CommonDialog1.fontItalic};
    for (NumberStyle &row : m_style.rows)
        row.font = font;
    forEachNumberCell([&](Label &cell) { cell.setFontSpec(font); });
}

void frmScegli::Command3_Click()
{
    if (!m_platform.showColor(m_CommonDialog1, this))
        return;
    for (NumberStyle &row : m_style.rows)
        row.color = m_CommonDialog1.color;
    forEachNumberCell([&](Label &cell) { cell.setForeColor(m_CommonDialog1.color); });
}

// ---------------------------------------------------------------- picture choice

void frmScegli::Drive1_Change()
{
    const QString drive = m_ui.Drive1->drive();
    const QString folder = m_driveFolder.value(drive, drive);
    if (m_ui.Dir1->setPath(folder) || (folder != drive && m_ui.Dir1->setPath(drive)))
        return;
    // A volume that cannot be read: everything stays on the folder shown.
    m_platform.beep();
    m_ui.Drive1->showVolumeOf(m_ui.Dir1->path());
}

void frmScegli::Dir1_Change()
{
    const QString folder = m_ui.Dir1->path();
    m_ui.File1->setFolder(folder);
    m_ui.File1->setPattern(kFolderPattern);
    // Opening a folder can cross onto another volume (a mount point).
    m_ui.Drive1->showVolumeOf(folder);
    m_driveFolder.insert(m_ui.Drive1->drive(), folder);
}

void frmScegli::File1_Click()
{
    const QString name = m_ui.File1->fileName();
    if (name.isEmpty())
        return;
    PicturePtr picture;
    try {
        picture = m_platform.loadPicture(joinFolderFile(m_ui.File1->folder(), m_ui.File1->fileNameOnDisk()));
    } catch (const PlatformFailure &) {}
    if (!picture) {
        m_platform.beep();
        return;
    }
    m_ui.Image2->setPicture(std::move(picture));
}

void frmScegli::Command2_Click()
{
    m_style.picture = m_ui.Image2->picture();
    m_style.pictureVisible = true;
    showCardPicture();
}

void frmScegli::Command4_Click()
{
    m_style.pictureVisible = !m_style.pictureVisible;
    showCardPicture();
}

void frmScegli::showCardPicture()
{
    ImageBox &picture = *m_ui.Image1[0];
    picture.setPicture(m_style.picture);
    picture.setVisible(m_style.pictureVisible);
    // The button offers to hide a picture shown, and to bring back one hidden.
    m_ui.Command4->setText(m_style.pictureVisible ? kShownCaption : kHiddenCaption);
}

// ---------------------------------------------------------------- picture movement

void frmScegli::moveCardPicture(float dx, float dy)
{
    ImageBox &picture = *m_ui.Image1[0];
    if (dx != 0) {
        m_style.pictureLeft += dx;
        picture.setLeft(m_style.pictureLeft);
    }
    if (dy != 0) {
        m_style.pictureTop += dy;
        picture.setTop(m_style.pictureTop);
    }
}

void frmScegli::Image3_Click()
{
    moveCardPicture(0, -1);
}
void frmScegli::Image4_Click()
{
    moveCardPicture(-1, 0);
}
void frmScegli::Image5_Click()
{
    moveCardPicture(1, 0);
}
void frmScegli::Image6_Click()
{
    moveCardPicture(0, 1);
}
void frmScegli::Image7_Click()
{
    moveCardPicture(0, -15);
}
void frmScegli::Image8_Click()
{
    moveCardPicture(15, 0);
}
void frmScegli::Image9_Click()
{
    moveCardPicture(0, 15);
}
void frmScegli::Image10_Click()
{
    moveCardPicture(-15, 0);
}

// ---------------------------------------------------------------- sheet window and link

void frmScegli::cmdApri_Click()
{
    if (m_sheet) {
        // Already loaded: brought to the front only, keeping the style it
        // took when it loaded.
        if (m_sheet->isMinimized())
            m_sheet->showNormal();
        else
            m_sheet->show();
        m_sheet->raise();
        m_sheet->activateWindow();
        return;
    }
    auto *sheet = new frmCart(m_platform, cardStyle());
    sheet->keepRegisters(registersFolder());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->show();
}

void frmScegli::lblSito_Click()
{
    m_platform.openWebPage(settings::webUrl);
}

void frmScegli::lblSito_MouseMove()
{
    m_ui.lblSito->setForeColor(look::kLinkLit);
    m_ui.lblSito->setFontBold(true);
}

void frmScegli::Form_MouseMove()
{
    m_ui.lblSito->setForeColor(look::kWebColor);
    m_ui.lblSito->setFontBold(false);
}

bool frmScegli::eventFilter(QObject *watched, QEvent *event)
{
    // A closing context menu hands the focus back to the box it never left;
    // selecting everything then would make the menu's Copy or Paste act on
    // the whole phrase instead of the user's selection.
    if (watched == m_ui.txtFrase && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        txtFrase_GotFocus();
    return QWidget::eventFilter(watched, event);
}

void frmScegli::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove();
    event->accept();
}

} // namespace tombola
