#pragma once

#include "platform/platform.h"
#include "sheet/cardstyle.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QEvent;
class QLineEdit;
class QMouseEvent;
class QObject;

namespace tombola {

class DirList;
class DriveList;
class FileList;
class GraphicButton;
class ImageBox;
class Label;
class Shape;
class frmCart;

// The designer window: the preview card and the commands that style it.
class frmScegli : public QWidget
{
    Q_OBJECT
public:
    // Every control of the window, by the names the handlers use. Indexed
    // controls are arrays from 0.
    struct Controls
    {
        Label *Label14 = nullptr;
        std::array<Label *, 9> lblC{};
        std::array<Label *, 9> Lbl2{};
        std::array<Label *, 9> Lbl3{};
        std::array<Label *, 1> Label1{};
        std::array<Label *, 1> Label2{};
        std::array<Shape *, 1> Shape7{};
        Shape *Shape2 = nullptr;
        std::array<ImageBox *, 1> Image1{};

        Shape *Shape10 = nullptr;
        Label *Label7 = nullptr;
        std::array<Shape *, 2> Shape1{};
        Shape *Shape6 = nullptr;
        std::array<Label *, 2> Label6{};
        Label *Label3 = nullptr;
        QLineEdit *txtFrase = nullptr;
        std::array<Label *, 3> Label4{};
        GraphicButton *cmdCar = nullptr;
        Label *Label5 = nullptr;
        GraphicButton *cmdCol = nullptr;
        Shape *Shape8 = nullptr;
        GraphicButton *Command1 = nullptr;
        GraphicButton *Command3 = nullptr;
        Shape *Shape4 = nullptr;
        Label *Label11 = nullptr;
        ImageBox *Image2 = nullptr;
        Shape *Shape3 = nullptr;
        Label *Label10 = nullptr;
        DriveList *Drive1 = nullptr;
        DirList *Dir1 = nullptr;
        FileList *File1 = nullptr;
        GraphicButton *Command2 = nullptr;
        GraphicButton *Command4 = nullptr;
        Shape *Shape5 = nullptr;
        Shape *Shape9 = nullptr;
        Label *Label12 = nullptr;
        Label *Label9 = nullptr;
        Label *Label8 = nullptr;
        // Image3 .. Image10, by their number.
        ImageBox *Image3 = nullptr;
        ImageBox *Image4 = nullptr;
        ImageBox *Image5 = nullptr;
        ImageBox *Image6 = nullptr;
        ImageBox *Image7 = nullptr;
        ImageBox *Image8 = nullptr;
        ImageBox *Image9 = nullptr;
        ImageBox *Image10 = nullptr;
        GraphicButton *cmdApri = nullptr;
        Label *Label13 = nullptr;
        Label *lblSito = nullptr;
    };

    explicit frmScegli(Platform &platform, QWidget *parent = nullptr);
    ~frmScegli() override;

    const Controls &controls() const { return m_ui; }
    const CommonDialog &commonDialog() const { return m_CommonDialog1; }
    // The sheet window while it is open.
    frmCart *sheetWindow() const;

    // The preview card as the sheet window takes it when it loads.
    CardStyle cardStyle() const;

    void txtFrase_Change();
    void txtFrase_GotFocus();
    void cmdCar_Click();
    void cmdCol_Click();
    void Command1_Click();
    void Command3_Click();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Command2_Click();
    void Command4_Click();
    void Image3_Click();
    void Image4_Click();
    void Image5_Click();
    void Image6_Click();
    void Image7_Click();
    void Image8_Click();
    void Image9_Click();
    void Image10_Click();
    void cmdApri_Click();
    void lblSito_Click();
    void lblSito_MouseMove();
    void Form_MouseMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Command4's caption while the card shows its picture, and while it hides it.
    static inline const QString kShownCaption = QStringLiteral("CANCELLA IMMAGINE");
    static inline const QString kHiddenCaption = QStringLiteral("RIPRISTINA");

    void buildCard();
    void buildPanels();
    void buildPictureChoice();
    void buildMovement();
    void stackAndOrder();
    void connectHandlers();
    // Names and descriptions for screen readers; frmscegli_accessible.cpp.
    void describeForScreenReaders();
    void moveCardPicture(float dx, float dy);
    // Shows the card's picture as the style has it, and Command4's caption.
    void showCardPicture();
    void forEachNumberCell(const std::function<void(Label &)> &apply);

    Platform &m_platform;
    Controls m_ui;
    // The preview card's style, which the controls show.
    CardStyle m_style;
    CommonDialog m_CommonDialog1;
    QPointer<frmCart> m_sheet;
    // The folder last shown on each volume, so that going back to a volume
    // returns to where the user was on it.
    QHash<QString, QString> m_driveFolder;
};

} // namespace tombola
