#include "designer/frmscegli.h"

#include "platform/pictures.h"
#include "platform/settings.h"
#include "platform/units.h"

#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <limits>
#include <optional>

namespace tombola {

namespace {

const QColor kGreen(13, 94, 17);
const QColor kRed(192, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kButtonGrey(224, 224, 224);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kLinkBlue(0, 0, 255);
const QColor kLinkLit(255, 0, 0);

const FontSpec kCourier12{QStringLiteral("Courier"), 12.0f, true, true};
const FontSpec kCourier15{QStringLiteral("Courier"), 15.0f, true, true};
const FontSpec kVerdana{QStringLiteral("Verdana"), 8.25f, false, false};

const QString kShownCaption = QStringLiteral("CANCELLA IMMAGINE");
const QString kHiddenCaption = QStringLiteral("RIPRISTINA");
const QString kOpeningPattern = QStringLiteral("*.BMP;*.GIF;*.JPG");
const QString kFolderPattern = QStringLiteral("*.Ico;*.BMP;*.GIF;*.JPG");

// The font dialog lists screen and printer fonts without effects; read as
// colour-dialog flags the same value opens it expanded on the current colour.
constexpr qint32 kFontFlags = 3;

// The sample card: 15 numbers, 5 a row, each in the column of its band; 0
// leaves the cell empty.
constexpr int kSampleNumbers[3][9] = {
    {0, 18, 0, 0, 42, 50, 0, 70, 81},
    {9, 0, 26, 34, 0, 0, 61, 0, 88},
    {0, 0, 0, 33, 45, 0, 69, 79, 82},
};
constexpr int kCellLeft = 480;
constexpr int kCellPitch = 720;
constexpr int kCellSide = 495;
constexpr int kRowTops[3] = {1920, 2640, 3360};

struct TextLook
{
    TextLook(QColor foreColor, FontSpec fontSpec, TextAlign alignment = TextAlign::Left,
             std::optional<QColor> backColor = std::nullopt)
        : fore(foreColor), font(std::move(fontSpec)), align(alignment), back(backColor)
    {
    }
    QColor fore;
    FontSpec font;
    TextAlign align;
    std::optional<QColor> back;
};

const TextLook kInstruction{kGreen, kCourier12};
const TextLook kRedHeading{kSilver, kCourier12, TextAlign::Left, kRed};
const TextLook kGreenHeading{kSilver, kCourier12, TextAlign::Left, kGreen};

void place(QWidget &control, QRect twips)
{
    placeTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
}

Label *makeLabel(QWidget *parent, QRect twips, const QString &text, const TextLook &look)
{
    auto *label = new Label(parent);
    place(*label, twips);
    label->setText(text);
    label->setForeColor(look.fore);
    label->setFontSpec(look.font);
    label->setAlignment(look.align);
    label->setBackColor(look.back);
    return label;
}

// Keeps its left and top and takes the size of its text.
Label *makeSelfSizingLabel(QWidget *parent, QRect twips, const QString &text, const TextLook &look)
{
    Label *label = makeLabel(parent, twips, text, look);
    label->setAutoSize(true);
    return label;
}

Shape *makeShape(QWidget *parent, Shape::Kind kind, QRect twips, const QColor &border,
                 int borderWidth, std::optional<QColor> fill)
{
    auto *shape = new Shape(kind, parent);
    place(*shape, twips);
    shape->setBorderColor(border);
    shape->setBorderWidth(borderWidth);
    shape->setFillColor(fill);
    return shape;
}

GraphicButton *makeButton(QWidget *parent, QRect twips, const QString &caption,
                          const QColor &back = kButtonGrey)
{
    auto *button = new GraphicButton(parent);
    place(*button, twips);
    button->setText(caption);
    button->setBackColor(back);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    // Movements over a button are its own; they must not reach the window.
    button->setAttribute(Qt::WA_NoMousePropagation);
    return button;
}

// The box keeps its design size until a picture gives it the picture's.
ImageBox *makeImage(QWidget *parent, QRect twips, PicturePtr picture)
{
    auto *image = new ImageBox(parent);
    place(*image, twips);
    image->setLeft(static_cast<float>(twips.x()) / kTwipsPerUnit);
    image->setTop(static_cast<float>(twips.y()) / kTwipsPerUnit);
    image->setPicture(std::move(picture));
    return image;
}

using Arrow = ImageBox *frmScegli::Controls::*;

struct ArrowPlace
{
    Arrow image;
    int left;
    int top;
    const char *picture;
    void (frmScegli::*click)();
};

// Fast cross at the left of the movement panel, precise cross at the right.
const ArrowPlace kArrows[] = {
    {&frmScegli::Controls::Image7, 8055, 7140, "arrow-up", &frmScegli::Image7_Click},
    {&frmScegli::Controls::Image10, 7575, 7620, "arrow-left", &frmScegli::Image10_Click},
    {&frmScegli::Controls::Image8, 8535, 7620, "arrow-right", &frmScegli::Image8_Click},
    {&frmScegli::Controls::Image9, 8055, 8100, "arrow-down", &frmScegli::Image9_Click},
    {&frmScegli::Controls::Image3, 11235, 7155, "arrow-up", &frmScegli::Image3_Click},
    {&frmScegli::Controls::Image4, 10755, 7635, "arrow-left", &frmScegli::Image4_Click},
    {&frmScegli::Controls::Image5, 11715, 7635, "arrow-right", &frmScegli::Image5_Click},
    {&frmScegli::Controls::Image6, 11235, 8115, "arrow-down", &frmScegli::Image6_Click},
};
constexpr int kArrowSide = 480;

} // namespace

frmScegli::frmScegli(Platform &platform, QWidget *parent)
    : QWidget(parent), m_platform(platform)
{
    setWindowTitle(QStringLiteral("Duzuvizo diviredidez: scelta anteprima"));
    setWindowIcon(programIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, kWhite);
    setPalette(background);
    setAutoFillBackground(true);
    // Form_MouseMove runs on every movement over the bare background.
    setMouseTracking(true);
    resizeClientTwips(*this, 14520, 9720);

    buildCard();
    buildPanels();
    buildPictureChoice();
    buildMovement();
    stackAndOrder();
    connectHandlers();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmScegli::~frmScegli() = default;

void frmScegli::buildCard()
{
    m_ui.Label14 = makeSelfSizingLabel(this, {5445, 3900, 1365, 195}, settings::webAddress,
                               {kLinkBlue, kVerdana});
    const std::array<std::array<Label *, 9> *, 3> rows = {&m_ui.lblC, &m_ui.Lbl2, &m_ui.Lbl3};
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 9; ++c) {
            const int number = kSampleNumbers[row][c];
            Label *cell = makeLabel(this, {kCellLeft + kCellPitch * c, kRowTops[row], kCellSide, kCellSide},
                                    number ? QString::number(number) : QString(),
                                    {kBlack, kCourier15, TextAlign::Center});
            cell->setBorder(true);
            (*rows[row])[c] = cell;
        }
    }
    m_ui.Label1[0] = makeLabel(this, {360, 1125, 6375, 735}, QStringLiteral(" B U O N E   F E S T E "),
                               {QColor(128, 128, 255), kCourier15, TextAlign::Right});
    m_ui.Label2[0] = makeLabel(this, {450, 1320, 435, 240}, QStringLiteral("1"),
                               {QColor(128, 128, 128), FontSpec{QStringLiteral("Courier"), 9.75f, true, false},
                                TextAlign::Center});
    m_ui.Shape7[0] = makeShape(this, Shape::Kind::Circle, {240, 1200, 855, 495}, kSilver, 2, std::nullopt);
    m_ui.Shape2 = makeShape(this, Shape::Kind::RoundedRectangle, {165, 960, 6975, 3255},
                            QColor(224, 224, 224), 2, std::nullopt);
    m_ui.Image1[0] = makeImage(this, {240, 960, 3495, 3255}, resourcePicture(QStringLiteral("santa")));
}

void frmScegli::buildPanels()
{
    using Kind = Shape::Kind;
    m_ui.Shape10 = makeShape(this, Kind::Rectangle, {45, 75, 14400, 525}, kRed, 1, kGreen);
    m_ui.Label7 = makeLabel(
        this, {120, 165, 14205, 345},
        QStringLiteral("PERSONALIZZA L'ASPETTO DELLE  CARTELLE E POI CLICCA SU GENERA LE CARTELLE!"),
        {kSilver, kCourier12, TextAlign::Center, kRed});

    m_ui.Shape1[0] = makeShape(this, Kind::RoundedRectangle, {120, 4560, 6975, 1935}, kGreen, 1, kRed);
    m_ui.Shape6 = makeShape(this, Kind::RoundedRectangle, {240, 4680, 6735, 1695}, kGreen, 1, kWhite);
    m_ui.Label6[0] = makeSelfSizingLabel(this, {480, 4440, 2820, 240}, QStringLiteral("CAMBIA LA SCRITTA "), kRedHeading);
    m_ui.Label3 = makeLabel(this, {480, 4920, 3735, 375}, QStringLiteral("Sostituisci il  testo "), kInstruction);
    m_ui.txtFrase = new QLineEdit(this);
    place(*m_ui.txtFrase, {4560, 4890, 2175, 285});
    // The phrase has no length limit of its own.
    m_ui.txtFrase->setMaxLength(std::numeric_limits<int>::max());
    m_ui.txtFrase->setText(QStringLiteral("B U O N E     F E S T E  "));
    m_ui.txtFrase->setAttribute(Qt::WA_NoMousePropagation);
    m_ui.Label4[0] = makeLabel(this, {480, 5400, 5775, 375}, QStringLiteral("Cambia il tipo di carattere"), kInstruction);
    m_ui.cmdCar = makeButton(this, {6360, 5280, 375, 375}, QStringLiteral("OK"));
    m_ui.Label5 = makeLabel(this, {480, 5880, 5775, 255}, QStringLiteral("Cambia il colore della scritta"), kInstruction);
    m_ui.cmdCol = makeButton(this, {6360, 5760, 375, 375}, QStringLiteral("OK"));

    m_ui.Shape1[1] = makeShape(this, Kind::RoundedRectangle, {120, 6960, 6975, 1815}, kGreen, 1, kRed);
    m_ui.Shape8 = makeShape(this, Kind::RoundedRectangle, {240, 7080, 6735, 1575}, kGreen, 1, kWhite);
    m_ui.Label6[1] = makeSelfSizingLabel(this, {480, 6840, 2520, 240}, QStringLiteral("CAMBIA I NUMERI "), kRedHeading);
    m_ui.Label4[1] = makeLabel(this, {480, 7440, 5775, 375}, QStringLiteral("Cambia il tipo di carattere"), kInstruction);
    m_ui.Command1 = makeButton(this, {6360, 7440, 375, 375}, QStringLiteral("OK"));
    m_ui.Label4[2] = makeLabel(this, {480, 7920, 5775, 375}, QStringLiteral("Cambia il colore"), kInstruction);
    m_ui.Command3 = makeButton(this, {6360, 7920, 375, 375}, QStringLiteral("OK"));

    m_ui.Shape4 = makeShape(this, Kind::RoundedRectangle, {7320, 960, 7095, 3255}, kGreen, 2, std::nullopt);
    m_ui.Label11 = makeSelfSizingLabel(this, {7680, 840, 2820, 240}, QStringLiteral("ANTEPRIMA IMMAGINE"), kGreenHeading);
    m_ui.Image2 = makeImage(this, {7680, 1200, 975, 735}, nullptr);

    m_ui.cmdApri = makeButton(this, {12480, 7290, 1815, 1095}, QStringLiteral(" GENERA LE CARTELLE!"), kRed);
    m_ui.cmdApri->setFont(makeFont(FontSpec{QStringLiteral("Courier"), 12.0f, true, false}));
    m_ui.Label13 = makeLabel(this, {2145, 9075, 1665, 180}, QStringLiteral("Dal sito   "),
                             {kBlack, kVerdana, TextAlign::Right});
    m_ui.lblSito = makeLabel(this, {3960, 9075, 2655, 345}, settings::webAddress, {kLinkBlue, kVerdana});
}

void frmScegli::buildPictureChoice()
{
    m_ui.Shape3 = makeShape(this, Shape::Kind::RoundedRectangle, {7320, 4560, 7095, 1935}, kRed, 1, kGreen);
    m_ui.Label10 = makeSelfSizingLabel(this, {7680, 4440, 2670, 240}, QStringLiteral("CAMBIA L'IMMAGINE"), kGreenHeading);

    m_ui.Drive1 = new DriveList(this);
    m_ui.Dir1 = new DirList(this);
    m_ui.File1 = new FileList(this);
    const std::pair<QWidget *, QRect> lists[] = {
        {m_ui.Drive1, {7425, 4800, 2415, 315}},
        {m_ui.Dir1, {7440, 5250, 2415, 990}},
        {m_ui.File1, {9960, 4800, 2415, 1455}},
    };
    for (const auto &[list, twips] : lists) {
        place(*list, twips);
        list->setAttribute(Qt::WA_NoMousePropagation);
    }

    const QString current = QDir::currentPath();
    m_ui.Drive1->setVolumes(userVolumes());
    m_ui.Drive1->setVolumeSource(userVolumes);
    m_ui.Drive1->showVolumeOf(current);
    m_ui.Dir1->setPath(current);
    m_ui.File1->setFolder(current);
    m_ui.File1->setPattern(kOpeningPattern);
    m_driveFolder.insert(m_ui.Drive1->drive(), m_ui.Dir1->path());

    m_ui.Command2 = makeButton(this, {12480, 4800, 1815, 615}, QStringLiteral("INSERISCI NELLA CARTELLA"));
    m_ui.Command4 = makeButton(this, {12480, 5640, 1815, 615}, kShownCaption);
}

void frmScegli::buildMovement()
{
    m_ui.Shape5 = makeShape(this, Shape::Kind::RoundedRectangle, {7320, 6960, 5055, 1800}, kRed, 1, kGreen);
    m_ui.Shape9 = makeShape(this, Shape::Kind::RoundedRectangle, {7440, 7110, 4755, 1515}, kRed, 1, kWhite);
    m_ui.Label12 = makeSelfSizingLabel(this, {7680, 6840, 2670, 240}, QStringLiteral("SPOSTA L'IMMAGINE"), kGreenHeading);
    m_ui.Label9 = makeLabel(this, {8580, 8085, 1995, 675}, QStringLiteral("Spostamento veloce"), kInstruction);
    m_ui.Label8 = makeLabel(this, {9405, 7095, 1815, 675}, QStringLiteral("Spostamento preciso"),
                            {kGreen, kCourier12, TextAlign::Right});
    for (const ArrowPlace &arrow : kArrows) {
        m_ui.*arrow.image = makeImage(this, {arrow.left, arrow.top, kArrowSide, kArrowSide},
                                      resourcePicture(QString::fromLatin1(arrow.picture)));
    }
}

void frmScegli::stackAndOrder()
{
    std::vector<QWidget *> frontToBack = {
        m_ui.Label14, m_ui.lblSito, m_ui.Label13, m_ui.Label7, m_ui.Label5, m_ui.Image2,
        m_ui.Label12, m_ui.Label11, m_ui.Label10, m_ui.Shape3, m_ui.Label9, m_ui.Image10,
        m_ui.Image9, m_ui.Image8, m_ui.Image7, m_ui.Label8, m_ui.Label4[2], m_ui.Label4[1],
        m_ui.Label6[1], m_ui.Image6, m_ui.Image5, m_ui.Image4, m_ui.Image3, m_ui.Label6[0],
        m_ui.Label4[0], m_ui.Label3,
    };
    for (const auto *row : {&m_ui.lblC, &m_ui.Lbl2, &m_ui.Lbl3})
        frontToBack.insert(frontToBack.end(), row->begin(), row->end());
    frontToBack.insert(frontToBack.end(),
                       {m_ui.Label1[0], m_ui.Label2[0], m_ui.Shape7[0], m_ui.Shape2, m_ui.Image1[0],
                        m_ui.Shape4, m_ui.Shape6, m_ui.Shape1[0], m_ui.Shape8, m_ui.Shape1[1],
                        m_ui.Shape9, m_ui.Shape5, m_ui.Shape10});
    stackFrontToBack(frontToBack);

    const QWidget *const tabOrder[] = {m_ui.txtFrase, m_ui.cmdCar,  m_ui.cmdCol,   m_ui.Command2,
                                       m_ui.Drive1,   m_ui.Dir1,    m_ui.File1,    m_ui.cmdApri,
                                       m_ui.Command1, m_ui.Command3, m_ui.Command4};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(const_cast<QWidget *>(tabOrder[i - 1]), const_cast<QWidget *>(tabOrder[i]));
    m_ui.txtFrase->setFocus();
}

void frmScegli::connectHandlers()
{
    connect(m_ui.txtFrase, &QLineEdit::textChanged, this, &frmScegli::txtFrase_Change);
    m_ui.txtFrase->installEventFilter(this);
    connect(m_ui.cmdCar, &QPushButton::clicked, this, &frmScegli::cmdCar_Click);
    connect(m_ui.cmdCol, &QPushButton::clicked, this, &frmScegli::cmdCol_Click);
    connect(m_ui.Command1, &QPushButton::clicked, this, &frmScegli::Command1_Click);
    connect(m_ui.Command3, &QPushButton::clicked, this, &frmScegli::Command3_Click);
    connect(m_ui.Drive1, &DriveList::driveChanged, this, &frmScegli::Drive1_Change);
    connect(m_ui.Dir1, &DirList::pathChanged, this, &frmScegli::Dir1_Change);
    // A folder that cannot be read: the lists stay as they are.
    connect(m_ui.Dir1, &DirList::openFailed, this, [this] { m_platform.beep(); });
    connect(m_ui.File1, &FileList::fileClicked, this, &frmScegli::File1_Click);
    connect(m_ui.Command2, &QPushButton::clicked, this, &frmScegli::Command2_Click);
    connect(m_ui.Command4, &QPushButton::clicked, this, &frmScegli::Command4_Click);
    for (const ArrowPlace &arrow : kArrows)
        connect(m_ui.*arrow.image, &ImageBox::clicked, this, arrow.click);
    connect(m_ui.cmdApri, &QPushButton::clicked, this, &frmScegli::cmdApri_Click);
    connect(m_ui.lblSito, &Label::clicked, this, &frmScegli::lblSito_Click);
    connect(m_ui.lblSito, &Label::mouseMoved, this, &frmScegli::lblSito_MouseMove);
}

CardStyle frmScegli::cardStyle() const
{
    CardStyle style;
    const Label &phrase = *m_ui.Label1[0];
    style.phrase = phrase.text();
    style.phraseFont = phrase.fontSpec();
    style.phraseColor = phrase.foreColor();
    const Label *const firstCells[] = {m_ui.lblC[0], m_ui.Lbl2[0], m_ui.Lbl3[0]};
    for (size_t row = 0; row < style.rows.size(); ++row)
        style.rows[row] = {firstCells[row]->fontSpec(), firstCells[row]->foreColor()};
    const ImageBox &picture = *m_ui.Image1[0];
    style.picture = picture.picture();
    style.pictureVisible = !picture.isHidden();
    style.pictureLeft = picture.left();
    style.pictureTop = picture.top();
    return style;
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
    m_ui.Label1[0]->setText(m_ui.txtFrase->text());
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
    m_ui.Label1[0]->setFontSpec({m_CommonDialog1.fontName, m_CommonDialog1.fontSize,
                                 m_CommonDialog1.fontBold, m_CommonDialog1.fontItalic});
}

void frmScegli::cmdCol_Click()
{
    if (!m_platform.showColor(m_CommonDialog1, this))
        return;
    m_ui.Label1[0]->setForeColor(m_CommonDialog1.color);
}

// The numbers keep their colour: only Command3 recolours them.
void frmScegli::Command1_Click()
{
    m_CommonDialog1.flags = kFontFlags;
    if (!m_platform.showFont(m_CommonDialog1, this))
        return;
    const FontSpec font{m_CommonDialog1.fontName, m_CommonDialog1.fontSize, m_CommonDialog1.fontBold,
                        m_CommonDialog1.fontItalic};
    forEachNumberCell([&](Label &cell) { cell.setFontSpec(font); });
}

void frmScegli::Command3_Click()
{
    if (!m_platform.showColor(m_CommonDialog1, this))
        return;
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
    } catch (const PlatformFailure &) {
    }
    if (!picture) {
        m_platform.beep();
        return;
    }
    m_ui.Image2->setPicture(std::move(picture));
}

void frmScegli::Command2_Click()
{
    m_ui.Image1[0]->setPicture(m_ui.Image2->picture());
    m_ui.Image1[0]->setVisible(true);
    m_ui.Command4->setText(kShownCaption);
}

void frmScegli::Command4_Click()
{
    if (m_ui.Command4->text() == kShownCaption) {
        m_ui.Image1[0]->setVisible(false);
        m_ui.Command4->setText(kHiddenCaption);
    } else {
        m_ui.Command4->setText(kShownCaption);
        m_ui.Image1[0]->setVisible(true);
    }
}

// ---------------------------------------------------------------- picture movement

void frmScegli::moveCardPicture(float dx, float dy)
{
    ImageBox &picture = *m_ui.Image1[0];
    if (dx != 0)
        picture.setLeft(picture.left() + dx);
    if (dy != 0)
        picture.setTop(picture.top() + dy);
}

void frmScegli::Image3_Click() { moveCardPicture(0, -1); }
void frmScegli::Image4_Click() { moveCardPicture(-1, 0); }
void frmScegli::Image5_Click() { moveCardPicture(1, 0); }
void frmScegli::Image6_Click() { moveCardPicture(0, 1); }
void frmScegli::Image7_Click() { moveCardPicture(0, -15); }
void frmScegli::Image8_Click() { moveCardPicture(15, 0); }
void frmScegli::Image9_Click() { moveCardPicture(0, 15); }
void frmScegli::Image10_Click() { moveCardPicture(-15, 0); }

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
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->show();
}

void frmScegli::lblSito_Click()
{
    m_platform.shellOpen(this, QStringLiteral("Open"), settings::webUrl, QString(),
                         m_platform.programFolder(), 1);
}

void frmScegli::lblSito_MouseMove()
{
    m_ui.lblSito->setForeColor(kLinkLit);
    m_ui.lblSito->setFontBold(true);
}

void frmScegli::Form_MouseMove()
{
    m_ui.lblSito->setForeColor(kLinkBlue);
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
