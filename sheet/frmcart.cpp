/*
 * Builds the sheet window from single controls, dresses them in the preview card's style and shows
 * generated sheets in them. Construction has a fixed order: createControls fills the pointer
 * arrays that stackControls and Form_Load rely on, and Form_Load also makes the CardPainter.
 * genera produces a sheet, copies it into the labels and returns it, while paintSheet draws the
 * sheet it is given without reading the labels. While m_held is set, the resize and state handlers
 * put back the saved size and state, and closing is refused as long as the print run is going.
 */
#include "sheet/frmcart.h"

#include "platform/pictures.h"
#include "platform/units.h"
#include "settings/settings.h"
#include "sheet/cardlook.h"
#include "sheet/sheetlayout.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPalette>

#include <stdexcept>

namespace tombola {

namespace {

using namespace look;

void place(QWidget &widget, const sheetlayout::TwipRect &rect)
{
    placeTwips(widget, rect.left, rect.top, rect.width, rect.height);
}

// Checked access for the accessors below: with six controls, 0 to 5 are valid, and -1 or 6 throws
// std::out_of_range instead of reading outside the array.
template <typename T, std::size_t N>
T &element(const std::array<T *, N> &controls, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        throw std::out_of_range("no such control");
    return *controls[static_cast<std::size_t>(index)];
}

QString fromText(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character. The bytes
    // are read as UTF-8.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::uint32_t rgbOf(const QColor &color)
{
    // QColor::rgb puts an opaque alpha in the top byte; the mask removes it, so (192, 0, 0)
    // becomes 0xC00000.
    return static_cast<std::uint32_t>(color.rgb()) & 0xFFFFFFu;
}

// The look of the cards as the register keeps it, for screens that show
// the cards again.
game::RunStyle runStyleOf(const CardStyle &style)
{
    // Only the phrase and the colours are carried over; fonts and picture are not part of this
    // record.
    game::RunStyle run;
    run.phrase = style.phrase.toStdString();
    run.phraseColor = rgbOf(style.phraseColor);
    for (std::size_t r = 0; r < run.rowColors.size(); ++r)
        run.rowColors[r] = rgbOf(style.rows[r].color);
    return run;
}

QString indexed(const QString &name, int index)
{
    // Gives names in the form of an array element: "Image1" with 3 becomes "Image1(3)".
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

// The arrays of number cells in the order of CellRow: top, middle, bottom.
constexpr const char *kCellArrays[3] = {"lblC", "Lbl2", "Lbl3"};

} // namespace

// A null random source is allowed and is replaced by a ClockRandomSource. The generator is built
// on *m_random, so the class must declare m_random before m_generator. The count prompt reaches
// the print run through two callbacks: one stores the chosen count in it, the other asks whether
// it is running.
frmCart::frmCart(Platform &platform, const CardStyle &style, std::unique_ptr<RandomSource> random,
                 QWidget *parent)
    : QWidget(parent)
    , m_session(newSheetSession())
    , m_runStyle(runStyleOf(style))
    , m_random(random ? std::move(random) : std::make_unique<ClockRandomSource>())
    , m_generator(*m_random)
    , m_printRun(platform, m_commonDialog, *this)
    , m_countPrompt(
          platform, *this, [this](Int16 count) { m_printRun.totale = count; },
          [this] { return m_printRun.running(); })
{
    setWindowTitle(settings::sheetTitle);
    setWindowIcon(programIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, kWhite);
    setPalette(background);
    setAutoFillBackground(true);
    resizeClientTwips(*this, sheetlayout::kClientWidth, sheetlayout::kClientHeight);

    // The order matters: stacking needs the control pointers, and Form_Load shifts the pictures
    // from the positions set here.
    createControls();
    stackControls();
    describeForScreenReaders();
    Form_Load(style);
}

frmCart::~frmCart() = default;

void frmCart::keepRegisters(const QString &folder)
{
    m_register = std::make_unique<RegisterFile>(folder);
    // The register gets its session and style before the print run is handed it. The window stays
    // the owner; the print run receives a plain pointer.
    m_register->setOrigin(m_session, m_runStyle);
    m_printRun.setRecord(m_register.get());
}

void frmCart::createControls()
{
    using namespace sheetlayout;

    // Every control is created with this window as its parent, which deletes it; the arrays only
    // point to the controls.
    for (int k = 0; k < kCards; ++k) {
        auto *image = new ImageBox(this);
        image->setObjectName(indexed(QStringLiteral("Image1"), k));
        const TwipRect home = picture(k);
        image->resize(unitsFromTwips(home.width), unitsFromTwips(home.height));
        // This is the picture's home position; Form_Load adds the preview's shift to it.
        image->setLeft(static_cast<float>(unitsFromTwips(home.left)));
        image->setTop(static_cast<float>(unitsFromTwips(home.top)));
        m_image1[k] = image;

        auto *frameShape = new Shape(Shape::Kind::RoundedRectangle, this);
        frameShape->setObjectName(QStringLiteral("Shape%1").arg(frameNumber(k)));
        place(*frameShape, cardFrame(k));
        frameShape->setBorderColor(kFrameColor);
        frameShape->setBorderWidth(kOutlineWidth);
        // Frame numbers start at 1 and array slots at 0, hence the subtraction here and in
        // frame().
        m_frames[frameNumber(k) - 1] = frameShape;

        auto *circle = new Shape(Shape::Kind::Circle, this);
        circle->setObjectName(indexed(QStringLiteral("Shape7"), k));
        place(*circle, serialCircle(k));
        circle->setBorderColor(kCircleColor);
        circle->setBorderWidth(kOutlineWidth);
        m_shape7[k] = circle;

        auto *serial = new Label(this);
        serial->setObjectName(indexed(QStringLiteral("Label2"), k));
        place(*serial, serialLabel(k));
        serial->setFontSpec(kSerialFont);
        serial->setForeColor(kSerialColor);
        serial->setAlignment(TextAlign::Center);
        // Only card 1's serial label sizes itself to its text. CardPainter::paint makes the same
        // exception, so the two must change together.
        serial->setAutoSize(k == 1);
        m_label2[k] = serial;

        auto *phraseLabel = new Label(this);
        phraseLabel->setObjectName(indexed(QStringLiteral("Label1"), k));
        place(*phraseLabel, phrase(k));
        phraseLabel->setAlignment(TextAlign::Right);
        m_label1[k] = phraseLabel;

        auto *web = new Label(this);
        // The web labels have an order of their own: webIndex gives the name and the array slot,
        // while the position comes from card k.
        web->setObjectName(indexed(QStringLiteral("lblWeb"), webIndex(k)));
        place(*web, webLabel(k));
        web->setFontSpec(kWebFont);
        web->setForeColor(kWebColor);
        web->setText(settings::webAddress);
        web->setAutoSize(true);
        m_lblWeb[webIndex(k)] = web;

        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // The cells of one row run on through all the cards: with nine columns, column 4
                // of card 2 has index 9 * 2 + 4 = 22.
                const int index = kColumns * k + c;
                auto *cellLabel = new Label(this);
                cellLabel->setObjectName(indexed(QLatin1String(kCellArrays[r]), index));
                place(*cellLabel, numberCell(k, r, c));
                cellLabel->setBorder(true);
                cellLabel->setAlignment(TextAlign::Center);
                m_cells[r][index] = cellLabel;
            }
        }
    }

    m_cmdOK = new GraphicButton(this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    place(*m_cmdOK, printButton());
    m_cmdOK->setBackColor(kPrintButtonColor);
    m_cmdOK->setPicture(resourcePicture(QStringLiteral("printer")));
    m_cmdOK->setFocusPolicy(Qt::StrongFocus);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmCart::cmdOK_Click);
}

// Lists each control exactly once, from front to back: the print button comes first and the
// pictures last, behind everything. A control added to createControls needs its place here too.
void frmCart::stackControls()
{
    std::vector<QWidget *> order{m_cmdOK};
    // Appends controls[from], controls[from - 1], ..., controls[to].
    const auto down = [&order](const auto &controls, int from, int to) {
        for (int i = from; i >= to; --i)
            order.push_back(controls[static_cast<std::size_t>(i)]);
    };
    const auto frameShape = [this, &order](int shapeNumber) {
        order.push_back(m_frames[static_cast<std::size_t>(shapeNumber - 1)]);
    };
    const auto &top = m_cells[0];
    const auto &middle = m_cells[1];
    const auto &bottom = m_cells[2];

    down(m_lblWeb, 5, 0);
    down(m_shape7, 5, 1);
    down(m_label2, 5, 1);
    down(m_shape7, 0, 0);
    down(m_label2, 0, 0);
    down(m_label1, 5, 0);
    // Frames 6 and 5 stand in front of the bottom and middle cells of cards 4 and 5, whose indexes
    // are 36 to 53. The groups below follow the same pattern.
    frameShape(6);
    frameShape(5);
    down(bottom, 53, 36);
    down(middle, 53, 36);
    frameShape(4);
    down(bottom, 35, 27);
    down(middle, 35, 27);
    frameShape(3);
    down(bottom, 26, 18);
    down(middle, 26, 18);
    frameShape(2);
    down(bottom, 17, 9);
    down(middle, 17, 9);
    // The top cells of cards 1 to 5 go in together, behind frames 2 to 6 but in front of frame 1.
    // Card 0's top cells come last of all the cells.
    down(top, 53, 9);
    frameShape(1);
    down(bottom, 8, 0);
    down(middle, 8, 0);
    down(top, 8, 0);
    order.insert(order.end(), m_image1.begin(), m_image1.end());
    stackFrontToBack(order);
}

void frmCart::Form_Load(const CardStyle &style)
{
    // The painter measures its texts on this window and keeps a reference to it, so it must not
    // outlive the window.
    m_cardPainter = std::make_unique<CardPainter>(style, *this);
    m_generator.seriale = 1;
    m_generator.fogli = 0;

    for (int k = 0; k < kCards; ++k) {
        ImageBox &image = *m_image1[k];
        // The shift is added to the current position, so this may run only once after
        // createControls. A home top of 100 with the preview at 50 gives 100 + 50 - 64 = 86; a
        // second run would move it on to 72.
        image.setLeft(image.left() + style.pictureLeft - kPreviewHomeLeft);
        image.setTop(image.top() + style.pictureTop - kPreviewHomeTop);
        image.setPicture(style.picture);
        image.setVisible(style.pictureVisible);

        Label &phraseLabel = *m_label1[k];
        phraseLabel.setFontName(style.phraseFont.face);
        phraseLabel.setFontSize(style.phraseFont.size);
        phraseLabel.setFontBold(style.phraseFont.bold);
        phraseLabel.setFontItalic(style.phraseFont.italic);
        phraseLabel.setForeColor(style.phraseColor);
        phraseLabel.setText(style.phrase);
    }

    // kCellsPerRow counts a row's cells across all six cards, so each pass styles one column place
    // in the three rows.
    for (int i = 0; i < kCellsPerRow; ++i) {
        for (int r = 0; r < 3; ++r) {
            const NumberStyle &row = style.rows[r];
            Label &cellLabel = *m_cells[r][i];
            cellLabel.setFontName(row.font.face);
            cellLabel.setFontSize(row.font.size);
            cellLabel.setFontBold(row.font.bold);
            cellLabel.setFontItalic(row.font.italic);
            cellLabel.setForeColor(row.color);
        }
    }
}

void frmCart::Form_Resize()
{
    m_countPrompt.sizeOrStateChanged();
}

void frmCart::cmdOK_Click()
{
    m_printRun.cmdOK_Click();
}

SheetCards frmCart::genera()
{
    // If generating fails, the labels still show whatever the generator holds at that moment, and
    // the exception then goes on to the caller.
    try {
        m_generator.genera();
    } catch (...) {
        showSheet(m_generator.sheet());
        throw;
    }
    showSheet(m_generator.sheet());
    return m_generator.sheet();
}

void frmCart::showSheet(const SheetCards &sheet)
{
    constexpr CellRow kRows[kCardRows] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};
    for (int k = 0; k < kCards; ++k) {
        const Card &card = sheet[std::size_t(k)];
        m_label2[std::size_t(k)]->setText(QString::number(card.serial));
        for (int r = 0; r < kCardRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const int value = card.cells[std::size_t(r)][std::size_t(c)];
                // A value of 0 marks an empty cell and clears the label, so no number from the
                // previous sheet stays behind.
                cell(kRows[r], kColumns * k + c).setText(value == 0 ? QString() : QString::number(value));
            }
        }
    }
}

void frmCart::paintSheet(QPainter &painter, const SheetCards &sheet)
{
    m_cardPainter->paint(painter, sheet);
}

void frmCart::setPrintButtonVisible(bool visible)
{
    m_cmdOK->setVisible(visible);
}

void frmCart::holdWindow(bool held)
{
    // A repeated call changes nothing. Holding twice would otherwise save the fixed size as the
    // limits to restore, and releasing twice would read an empty m_held.
    if (held == m_held.has_value())
        return;
    if (held) {
        // The limits are saved before setFixedSize, which overwrites both the minimum and the
        // maximum size.
        m_held = Held{size(), windowState(), minimumSize(), maximumSize()};
        // Tells the window manager: no resizing, and so no maximising.
        setFixedSize(size());
        return;
    }
    const Held was = *m_held;
    // The hold ends before the limits change, so a resize that follows from them is not undone by
    // keepHeldSize. The copy above is needed because reset destroys the saved values.
    m_held.reset();
    setMinimumSize(was.minimum);
    setMaximumSize(was.maximum);
}

void frmCart::keepHeldSize()
{
    // Without a window manager, or with one that ignores the fixed size, a
    // window can still be resized: the run's size is put back at once,
    // before another page is printed.
    if (m_held && size() != m_held->size)
        resize(m_held->size);
}

float frmCart::outerWidthTwips() const
{
    // frameGeometry includes the title bar and borders the window system adds, unlike the client
    // size set in the constructor.
    return static_cast<float>(twipsFromUnits(frameGeometry().width()));
}

float frmCart::outerHeightTwips() const
{
    return static_cast<float>(twipsFromUnits(frameGeometry().height()));
}

QWidget &frmCart::imageWindow()
{
    // Puts a held window back to its size first, so the caller gets it with the dimensions saved
    // when the hold began.
    keepHeldSize();
    return *this;
}

void frmCart::setNumberText(CellRow row, int index, std::string_view text)
{
    cell(row, index).setText(fromText(text));
}

void frmCart::setSerialText(int card, std::string_view text)
{
    Label2(card).setText(fromText(text));
}

Label &frmCart::cell(CellRow row, int index)
{
    // Both steps are checked: at() rejects a bad row and element a bad index, each with
    // std::out_of_range. The values of CellRow must follow the order top, middle, bottom.
    return element(m_cells.at(static_cast<std::size_t>(row)), index);
}

Label &frmCart::Label1(int card)
{
    return element(m_label1, card);
}
Label &frmCart::Label2(int card)
{
    return element(m_label2, card);
}
ImageBox &frmCart::Image1(int card)
{
    return element(m_image1, card);
}
Shape &frmCart::Shape7(int card)
{
    return element(m_shape7, card);
}
Shape &frmCart::frame(int shapeNumber)
{
    // Takes 1 to 6; 0 turns into -1 and is refused by element.
    return element(m_frames, shapeNumber - 1);
}
Label &frmCart::lblWeb(int index)
{
    return element(m_lblWeb, index);
}

void frmCart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Restoring the size can bring another resize event, but by then the size matches and the
    // chain ends. Form_Resize comes last, after the correction has been asked for.
    keepHeldSize();
    Form_Resize();
}

void frmCart::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // A held window is not minimised or maximised: its state goes back.
    if (m_held && windowState() != m_held->state)
        setWindowState(m_held->state);
    Form_Resize();
}

void frmCart::closeEvent(QCloseEvent *event)
{
    // The print run keeps events flowing while it prints; unloading the
    // window then would delete what the run is still printing.
    if (m_printRun.running()) {
        // Ignoring the event makes Qt keep the window open; it can be closed once the run has
        // ended.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace tombola
