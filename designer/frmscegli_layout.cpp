// The designer window's construction: every control made from its layout,
// stacked, ordered for the keyboard and connected to its handler.
#include "designer/frmscegli.h"

#include "designer/defaultstyle.h"
#include "designer/filelists.h"
#include "platform/controls.h"
#include "platform/pictures.h"
#include "platform/units.h"
#include "settings/settings.h"
#include "sheet/cardlook.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <limits>
#include <optional>

namespace tombola {

namespace {

using namespace look;

// The fields run name, size, bold, italic, the order in which the font handlers fill a FontSpec
// from the dialog.
const FontSpec kCourier12{QStringLiteral("Courier"), 12.0f, true, true};
const FontSpec kVerdana{QStringLiteral("Verdana"), 8.25f, false, false};

// In force until Dir1_Change first runs; from then on File1 filters by kFolderPattern, which lists
// icons as well.
const QString kOpeningPattern = QStringLiteral("*.BMP;*.GIF;*.JPG");

// The sample card: 15 numbers, 5 a row, each in the column of its band; 0
// leaves the cell empty.
constexpr int kSampleNumbers[3][9] = {
    {0, 18, 0, 0, 42, 50, 0, 70, 81},
    {9, 0, 26, 34, 0, 0, 61, 0, 88},
    {0, 0, 0, 33, 45, 0, 69, 79, 82},
};
// In twips, like the other positions here. Column c starts at 480 + kCellPitch * c, and the rows
// lie 720 apart.
constexpr int kCellLeft = 480;
constexpr int kRowTops[3] = {1920, 2640, 3360};

// How a label is drawn, apart from its place and text. The constructor is not explicit, so calls
// can pass a braced list such as {kWebColor, kVerdana} and get left alignment and no back colour.
struct TextLook
{
    TextLook(QColor foreColor, FontSpec fontSpec, TextAlign alignment = TextAlign::Left,
             std::optional<QColor> backColor = std::nullopt)
        : fore(foreColor)
        , font(std::move(fontSpec))
        , align(alignment)
        , back(backColor)
    {}
    QColor fore;
    FontSpec font;
    TextAlign align;
    std::optional<QColor> back;
};

// These three copy kCourier12 and must stay below it: objects at file scope are initialised in the
// order they are defined.
const TextLook kInstruction{kGreen, kCourier12};
const TextLook kRedHeading{kSilver, kCourier12, TextAlign::Left, kRed};
const TextLook kGreenHeading{kSilver, kCourier12, TextAlign::Left, kGreen};

// The QRect is just a carrier for left, top, width and height in twips; it is not a pixel
// rectangle until placeTwips has converted it.
void place(QWidget &control, QRect twips)
{
    placeTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
}

// The label becomes a child of parent, and Qt deletes children with their parent. That is why m_ui
// can hold plain pointers that nobody deletes.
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
    // Switched on once text and font are set; the width and height in twips are therefore a
    // starting size only.
    label->setAutoSize(true);
    return label;
}

// An empty fill gives the shape no fill colour, as for the card's frame and circle, which are
// outlines around other controls.
Shape *makeShape(QWidget *parent, Shape::Kind kind, QRect twips, const QColor &border, int borderWidth,
                 std::optional<QColor> fill)
{
    auto *shape = new Shape(kind, parent);
    place(*shape, twips);
    shape->setBorderColor(border);
    shape->setBorderWidth(borderWidth);
    shape->setFillColor(fill);
    return shape;
}

GraphicButton *makeButton(QWidget *parent, QRect twips, const QString &caption,
                          const QColor &back = kButtonColor)
{
    auto *button = new GraphicButton(parent);
    place(*button, twips);
    button->setText(caption);
    button->setBackColor(back);
    // Movements over a button are its own; they must not reach the window.
    button->setAttribute(Qt::WA_NoMousePropagation);
    return button;
}

// The box keeps its design size until a picture gives it the picture's.
ImageBox *makeImage(QWidget *parent, QRect twips, PicturePtr picture)
{
    auto *image = new ImageBox(parent);
    place(*image, twips);
    // The box keeps a left and top of its own as fractions of a unit, which moveCardPicture later
    // sets from the style. The cast makes this a floating-point division, so a place that is not a
    // whole number of units keeps its fraction.
    image->setLeft(static_cast<float>(twips.x()) / kTwipsPerUnit);
    image->setTop(static_cast<float>(twips.y()) / kTwipsPerUnit);
    image->setPicture(std::move(picture));
    return image;
}

using Arrow = ImageBox *frmScegli::Controls::*;

// One arrow of the movement panel. buildMovement creates the control and connectHandlers wires its
// click from the same row, so a picture cannot be paired with another arrow's handler in just one
// of the two places.
struct ArrowPlace
{
    // A pointer to member, because the table exists before any window does; each window applies it
    // to its own m_ui.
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
// Also the spacing of each cross, so the arrows meet around an empty square. In the fast cross
// that square is at 8055, 7620: the left arrow ends at 7575 + 480 = 8055 and the upper one at 7140
// + 480 = 7620.
constexpr int kArrowSide = 480;

} // namespace

// The order of the calls matters. buildCard fills m_style, the other build functions fill the rest
// of m_ui, and stackAndOrder, connectHandlers and describeForScreenReaders then dereference those
// pointers. Connecting after building also means that the first texts and folders set on the
// controls run no handler.
frmScegli::frmScegli(Platform &platform, QWidget *parent) : QWidget(parent), m_platform(platform)
{
    setWindowTitle(settings::designerTitle);
    setWindowIcon(programIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, kWhite);
    setPalette(background);
    // A QWidget that has a parent does not paint its own background unless told to.
    setAutoFillBackground(true);
    // Form_MouseMove runs on every movement over the bare background.
    setMouseTracking(true);
    // Has to come before the centring below, which reads the window's size through rect().
    resizeClientTwips(*this, 14520, 9720);

    buildCard();
    buildPanels();
    buildPictureChoice();
    buildMovement();
    stackAndOrder();
    connectHandlers();
    describeForScreenReaders();

    // Centres on the part of the screen that taskbars leave free. With a free area of 1920 x 1040
    // at the origin and a window of 1000 x 600, the centres are 959, 519 and 499, 299, so the
    // window moves to 460, 220. Without a screen the position is left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Nothing to release by hand: the controls are children of the window, and m_sheet is a QPointer,
// which watches the sheet window without owning it.
frmScegli::~frmScegli() = default;

void frmScegli::buildCard()
{
    // Must be first, since the numbers, the phrase and the picture below are all made from this
    // style.
    m_style = defaultCardStyle();
    const CardStyle &style = m_style;
    m_ui.Label14
        = makeSelfSizingLabel(this, {5445, 3900, 1365, 195}, settings::webAddress, {kWebColor, kVerdana});
    const std::array<std::array<Label *, 9> *, 3> rows = {&m_ui.lblC, &m_ui.Lbl2, &m_ui.Lbl3};
    // Creates the 27 cells and stores each in its row's array, where forEachNumberCell finds it
    // later. Row 0 at c 1 holds 18 and goes at left 480 + kCellPitch, top 1920; c 0 holds 0 and
    // gets an empty text but is still a bordered cell.
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 9; ++c) {
            const int number = kSampleNumbers[row][c];
            Label *cell = makeLabel(this, {kCellLeft + kCellPitch * c, kRowTops[row], kCellSide, kCellSide},
                                    number ? QString::number(number) : QString(),
                                    {style.rows[row].color, style.rows[row].font, TextAlign::Center});
            cell->setBorder(true);
            (*rows[row])[c] = cell;
        }
    }
    m_ui.Label1[0] = makeLabel(this, {360, 1125, 6375, 735}, style.phrase,
                               {style.phraseColor, style.phraseFont, TextAlign::Right});
    // Lies inside the circle made next: 450 to 885 across, within the circle's 240 to 1095.
    m_ui.Label2[0] = makeLabel(
        this, {450, 1320, 435, 240}, QStringLiteral("1"),
        {kSerialColor, FontSpec{QStringLiteral("Courier"), 9.75f, true, false}, TextAlign::Center});
    m_ui.Shape7[0] = makeShape(this, Shape::Kind::Circle, {240, 1200, 855, 495}, kCircleColor, kOutlineWidth,
                               std::nullopt);
    m_ui.Shape2 = makeShape(this, Shape::Kind::RoundedRectangle, {165, 960, 6975, 3255}, kFrameColor,
                            kOutlineWidth, std::nullopt);
    // At its home, 240, 960 twips.
    m_ui.Image1[0] = makeImage(this, {240, 960, 3495, 3255}, style.picture);
    m_ui.Image1[0]->setVisible(style.pictureVisible);
}

// Each heading lies 120 twips above its panel's top and is designed 240 high, so the border runs
// behind its middle: CAMBIA LA SCRITTA spans 4440 to 4680 over an edge at 4560.
void frmScegli::buildPanels()
{
    using Kind = Shape::Kind;
    m_ui.Shape10 = makeShape(this, Kind::Rectangle, {45, 75, 14400, 525}, kRed, 1, kGreen);
    m_ui.Label7 = makeLabel(
        this, {120, 165, 14205, 345},
        QStringLiteral("PERSONALIZZA L'ASPETTO DELLE  CARTELLE E POI CLICCA SU GENERA LE CARTELLE!"),
        {kSilver, kCourier12, TextAlign::Center, kRed});

    m_ui.Shape1[0] = makeShape(this, Kind::RoundedRectangle, {120, 4560, 6975, 1935}, kGreen, 1, kRed);
    // Inset by 120 twips on each side of Shape1[0], leaving a red band around the white: 6975 - 2
    // * 120 = 6735 wide and 1935 - 2 * 120 = 1695 high. Shape8 sits in Shape1[1] the same way.
    m_ui.Shape6 = makeShape(this, Kind::RoundedRectangle, {240, 4680, 6735, 1695}, kGreen, 1, kWhite);
    m_ui.Label6[0] = makeSelfSizingLabel(this, {480, 4440, 2820, 240}, QStringLiteral("CAMBIA LA SCRITTA "),
                                         kRedHeading);
    m_ui.Label3
        = makeLabel(this, {480, 4920, 3735, 375}, QStringLiteral("Sostituisci il  testo "), kInstruction);
    m_ui.txtFrase = new QLineEdit(this);
    place(*m_ui.txtFrase, {4560, 4890, 2175, 285});
    // The phrase has no length limit of its own.
    m_ui.txtFrase->setMaxLength(std::numeric_limits<int>::max());
    // Set after the length limit, because QLineEdit cuts a text that exceeds it. textChanged is
    // not connected yet, so this does not reach the card: Label1 shows the phrase of
    // defaultCardStyle, and a new opening phrase has to be given in both places.
    m_ui.txtFrase->setText(QStringLiteral("B U O N E     F E S T E  "));
    m_ui.txtFrase->setAttribute(Qt::WA_NoMousePropagation);
    m_ui.Label4[0] = makeLabel(this, {480, 5400, 5775, 375}, QStringLiteral("Cambia il tipo di carattere"),
                               kInstruction);
    m_ui.cmdCar = makeButton(this, {6360, 5280, 375, 375}, QStringLiteral("OK"));
    m_ui.Label5 = makeLabel(this, {480, 5880, 5775, 255}, QStringLiteral("Cambia il colore della scritta"),
                            kInstruction);
    m_ui.cmdCol = makeButton(this, {6360, 5760, 375, 375}, QStringLiteral("OK"));

    m_ui.Shape1[1] = makeShape(this, Kind::RoundedRectangle, {120, 6960, 6975, 1815}, kGreen, 1, kRed);
    m_ui.Shape8 = makeShape(this, Kind::RoundedRectangle, {240, 7080, 6735, 1575}, kGreen, 1, kWhite);
    m_ui.Label6[1]
        = makeSelfSizingLabel(this, {480, 6840, 2520, 240}, QStringLiteral("CAMBIA I NUMERI "), kRedHeading);
    m_ui.Label4[1] = makeLabel(this, {480, 7440, 5775, 375}, QStringLiteral("Cambia il tipo di carattere"),
                               kInstruction);
    m_ui.Command1 = makeButton(this, {6360, 7440, 375, 375}, QStringLiteral("OK"));
    m_ui.Label4[2]
        = makeLabel(this, {480, 7920, 5775, 375}, QStringLiteral("Cambia il colore"), kInstruction);
    m_ui.Command3 = makeButton(this, {6360, 7920, 375, 375}, QStringLiteral("OK"));

    m_ui.Shape4 = makeShape(this, Kind::RoundedRectangle, {7320, 960, 7095, 3255}, kGreen, 2, std::nullopt);
    m_ui.Label11 = makeSelfSizingLabel(this, {7680, 840, 2820, 240}, QStringLiteral("ANTEPRIMA IMMAGINE"),
                                       kGreenHeading);
    // Starts without a picture; File1_Click puts the chosen one here, and Command2_Click takes it
    // from here to the card.
    m_ui.Image2 = makeImage(this, {7680, 1200, 975, 735}, nullptr);

    m_ui.cmdApri = makeButton(this, {12480, 7290, 1815, 1095}, QStringLiteral(" GENERA LE CARTELLE!"), kRed);
    m_ui.cmdApri->setFont(makeFont(FontSpec{QStringLiteral("Courier"), 12.0f, true, false}));
    m_ui.Label13 = makeLabel(this, {2145, 9075, 1665, 180}, QStringLiteral("Dal sito   "),
                             {kBlack, kVerdana, TextAlign::Right});
    // Starts in the colour and weight that Form_MouseMove restores, so the link looks the same
    // before the first hover as after it.
    m_ui.lblSito = makeLabel(this, {3960, 9075, 2655, 345}, settings::webAddress, {kWebColor, kVerdana});
}

// Creates the drive, folder and file lists and opens them on the program's current folder. As no
// handler is connected yet, the steps that Dir1_Change would take are done here by hand.
void frmScegli::buildPictureChoice()
{
    m_ui.Shape3 = makeShape(this, Shape::Kind::RoundedRectangle, {7320, 4560, 7095, 1935}, kRed, 1, kGreen);
    m_ui.Label10 = makeSelfSizingLabel(this, {7680, 4440, 2670, 240}, QStringLiteral("CAMBIA L'IMMAGINE"),
                                       kGreenHeading);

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
    // Receives the function itself, where the line above passes the result of one call.
    m_ui.Drive1->setVolumeSource(userVolumes);
    m_ui.Drive1->showVolumeOf(current);
    m_ui.Dir1->setPath(current);
    m_ui.File1->setFolder(current);
    m_ui.File1->setPattern(kOpeningPattern);
    // Remembers the folder Dir1 really shows, which need not be the one asked for. Without this
    // entry, leaving the first volume before opening another folder and then coming back would
    // make Drive1_Change fall back to the volume itself.
    m_driveFolder.insert(m_ui.Drive1->drive(), m_ui.Dir1->path());

    m_ui.Command2 = makeButton(this, {12480, 4800, 1815, 615}, QStringLiteral("INSERISCI NELLA CARTELLA"));
    // A fixed caption, so it agrees with the card as long as the default style shows its picture.
    // From the first click on, showCardPicture chooses it.
    m_ui.Command4 = makeButton(this, {12480, 5640, 1815, 615}, kShownCaption);
}

void frmScegli::buildMovement()
{
    m_ui.Shape5 = makeShape(this, Shape::Kind::RoundedRectangle, {7320, 6960, 5055, 1800}, kRed, 1, kGreen);
    m_ui.Shape9 = makeShape(this, Shape::Kind::RoundedRectangle, {7440, 7110, 4755, 1515}, kRed, 1, kWhite);
    m_ui.Label12 = makeSelfSizingLabel(this, {7680, 6840, 2670, 240}, QStringLiteral("SPOSTA L'IMMAGINE"),
                                       kGreenHeading);
    m_ui.Label9
        = makeLabel(this, {8580, 8085, 1995, 675}, QStringLiteral("Spostamento veloce"), kInstruction);
    m_ui.Label8 = makeLabel(this, {9405, 7095, 1815, 675}, QStringLiteral("Spostamento preciso"),
                            {kGreen, kCourier12, TextAlign::Right});
    // arrow.image is evaluated before .* is applied, so each pass fills the member of m_ui named
    // by its row.
    for (const ArrowPlace &arrow : kArrows) {
        m_ui.*arrow.image = makeImage(this, {arrow.left, arrow.top, kArrowSide, kArrowSide},
                                      resourcePicture(QString::fromLatin1(arrow.picture)));
    }
}

// Fixes which control covers which, then the keyboard order. The labels, shapes and image boxes
// are all listed, so a new one needs a place here too.
void frmScegli::stackAndOrder()
{
    std::vector<QWidget *> frontToBack = {
        m_ui.Label14, m_ui.lblSito, m_ui.Label13,   m_ui.Label7,    m_ui.Label5,    m_ui.Image2, m_ui.Label12,
        m_ui.Label11, m_ui.Label10, m_ui.Shape3,    m_ui.Label9,    m_ui.Image10,   m_ui.Image9, m_ui.Image8,
        m_ui.Image7,  m_ui.Label8,  m_ui.Label4[2], m_ui.Label4[1], m_ui.Label6[1], m_ui.Image6, m_ui.Image5,
        m_ui.Image4,  m_ui.Image3,  m_ui.Label6[0], m_ui.Label4[0], m_ui.Label3,
    };
    for (const auto *row : {&m_ui.lblC, &m_ui.Lbl2, &m_ui.Lbl3})
        frontToBack.insert(frontToBack.end(), row->begin(), row->end());
    // Image1 comes after the numbers, the phrase and the frame, so the picture stays behind them
    // wherever it is moved. Each white inner shape precedes its coloured outer one, as Shape6 does
    // Shape1[0]; the other way round the outer fill would hide it.
    frontToBack.insert(frontToBack.end(),
                       {m_ui.Label1[0], m_ui.Label2[0], m_ui.Shape7[0], m_ui.Shape2, m_ui.Image1[0],
                        m_ui.Shape4, m_ui.Shape6, m_ui.Shape1[0], m_ui.Shape8, m_ui.Shape1[1], m_ui.Shape9,
                        m_ui.Shape5, m_ui.Shape10});
    stackFrontToBack(frontToBack);

    const QWidget *const tabOrder[]
        = {m_ui.txtFrase, m_ui.cmdCar,  m_ui.cmdCol,   m_ui.Command2, m_ui.Drive1,  m_ui.Dir1,
           m_ui.File1,    m_ui.cmdApri, m_ui.Command1, m_ui.Command3, m_ui.Command4};
    // setTabOrder links one pair at a time, so the pairs must be chained from first to last: 11
    // controls take 10 calls. The casts only remove the const that the array adds; the widgets
    // themselves are not const.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(const_cast<QWidget *>(tabOrder[i - 1]), const_cast<QWidget *>(tabOrder[i]));
    // The window is not shown yet, so the box gets its focus event when the window is activated.
    // By then the event filter is installed, and the opening phrase appears selected.
    m_ui.txtFrase->setFocus();
}

void frmScegli::connectHandlers()
{
    connect(m_ui.txtFrase, &QLineEdit::textChanged, this, &frmScegli::txtFrase_Change);
    // QLineEdit has no signal for gaining focus, so eventFilter watches for the event and calls
    // txtFrase_GotFocus.
    m_ui.txtFrase->installEventFilter(this);
    connect(m_ui.cmdCar, &QPushButton::clicked, this, &frmScegli::cmdCar_Click);
    connect(m_ui.cmdCol, &QPushButton::clicked, this, &frmScegli::cmdCol_Click);
    connect(m_ui.Command1, &QPushButton::clicked, this, &frmScegli::Command1_Click);
    connect(m_ui.Command3, &QPushButton::clicked, this, &frmScegli::Command3_Click);
    // Drive1_Change only moves Dir1 to the new volume; File1 and m_driveFolder are updated in
    // Dir1_Change, so the two connections work as a pair.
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
    // Lights the link. There is no matching connection to dim it: mouseMoveEvent does that when
    // the pointer moves over the window itself.
    connect(m_ui.lblSito, &Label::mouseMoved, this, &frmScegli::lblSito_MouseMove);
}

} // namespace tombola
