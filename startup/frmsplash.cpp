#include "startup/frmsplash.h"

#include "platform/controls.h"
#include "platform/palette.h"
#include "platform/pictures.h"
#include "platform/taskbar.h"
#include "platform/units.h"
#include "settings/settings.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <qdrawutil.h>

namespace tombola {

namespace {

// One label's design data: the box is in twips, relative to the frame that holds the label.
struct LabelLayout
{
    const char *name;
    int left, top, width, height;
    FontSpec font;
    TextAlign align;
    bool autoSize;
};

Label *addLabel(QWidget &frame, const LabelLayout &layout, const QString &text, const QColor &fore)
{
    auto *label = new Label(&frame);
    label->setObjectName(QLatin1String(layout.name));
    placeTwips(*label, layout.left, layout.top, layout.width, layout.height);
    label->setFontSpec(layout.font);
    label->setAlignment(layout.align);
    label->setForeColor(fore);
    // Read from the palette at this moment, so the window's colours must be set before any label
    // is added; otherwise the label would keep a background that differs from its surroundings.
    label->setBackColor(frame.palette().color(QPalette::Window));
    label->setText(text);
    label->setAutoSize(layout.autoSize);
    return label;
}

QPushButton *addButton(QWidget &frame, const char *name, const QString &caption, int left, int top, int width,
                       int height)
{
    auto *button = new QPushButton(caption, &frame);
    button->setObjectName(QLatin1String(name));
    button->setFont(makeFont({QStringLiteral("Arial"), 8.25f, false, false}));
    button->setAutoDefault(false);
    placeTwips(*button, left, top, width, height);
    return button;
}

} // namespace

bool isCharacterKey(int key, const QString &text)
{
    // Arrows, function keys and lone modifiers arrive without text. Refusing them here also lets
    // eventFilter read the first character without a check of its own.
    if (text.isEmpty())
        return false;
    // Tab and Shift+Tab move the focus between the buttons; X11 gives Delete
    // the text DEL although it writes no character.
    return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Delete;
}

frmSplash::frmSplash(SplashFlow flow, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_flow(std::move(flow))
{
    keepOffTaskbar(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    // It is the program's last window until the designer opens, even where
    // it is a tool window to stay out of the task bar.
    setAttribute(Qt::WA_QuitOnClose);

    // The system's dialog colours: button face behind, button text in front,
    // those of the light palette the window was drawn for. The red title and
    // the logo are fixed colours, which a dark palette's face would swallow.
    QPalette colours = lightPalette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ButtonText));
    setPalette(colours);
    setAutoFillBackground(true);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    resizeClientTwips(*m_client, 7230, 4245);
    m_client->move(kBorder, kBorder);
    setFixedSize(m_client->width() + 2 * kBorder, m_client->height() + 2 * kBorder);

    auto *frame1 = new QFrame(m_client);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    placeTwips(*frame1, 120, 120, 7080, 4050);

    const QColor buttonText = colours.color(QPalette::ButtonText);
    const LabelLayout companyProduct{
        "lblCompanyProduct", 360, 360, 3750, 435, {QStringLiteral("Verdana"), 18}, TextAlign::Left, true};
    const LabelLayout productName{"lblProductName", 2760, 840, 3735, 2205, {QStringLiteral("Verdana"), 24},
                                  TextAlign::Left,  false};
    const LabelLayout version{"lblVersion",     4680, 2640, 1410, 285, {QStringLiteral("Arial"), 12, true},
                              TextAlign::Right, true};
    const LabelLayout copyright{"lblCopyright",  90,   2805, 2415, 255, {QStringLiteral("Arial"), 8.25f},
                                TextAlign::Left, false};
    const LabelLayout company{"lblCompany",    90,   3135, 2775, 255, {QStringLiteral("Arial"), 8.25f},
                              TextAlign::Left, false};

    addLabel(*frame1, companyProduct, settings::publisherName + QStringLiteral(" presenta:"), buttonText);
    addLabel(*frame1, productName, settings::productName, QColor(192, 0, 0));
    auto *imgLogo = new ImageBox(frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    placeTwips(*imgLogo, 480, 1200, 1395, 855);
    imgLogo->setPicture(resourcePicture(QStringLiteral("logo")));
    // Made after the product name, so it lies in front where they overlap.
    addLabel(*frame1, version, settings::productVersion, buttonText);
    addLabel(*frame1, copyright, settings::creditHeading, buttonText);
    addLabel(*frame1, company, settings::creditLine, buttonText);

    QPushButton *command1 = addButton(*frame1, "Command1", QStringLiteral("F I N E"), 6120, 3720, 855, 255);
    QPushButton *command2 = addButton(*frame1, "Command2", QStringLiteral("AVANTI"), 4950, 3720, 1170, 255);
    setTabOrder(command1, command2);
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &frmSplash::Command1_Click);
    connect(command2, &QPushButton::clicked, this, &frmSplash::Command2_Click);

    // Key preview: the buttons hold the focus, so their keys are looked at
    // before they act on them.
    installEventFilter(this);
    command1->installEventFilter(this);
    command2->installEventFilter(this);

    describeForScreenReaders();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Form_Load();
}

void frmSplash::describeForScreenReaders()
{
    // The window has no caption: it is named after what it presents. The
    // buttons' spaced letters would be read one by one.
    setAccessibleName(settings::productName);
    setAccessibleDescription(QStringLiteral("Presentazione del programma"));
    m_client->setAccessibleName(QStringLiteral("Presentazione del programma"));
    const std::pair<const char *, QString> names[] = {
        {"Frame1", settings::productName},
        {"imgLogo", QStringLiteral("Logo di ") + settings::publisherName},
        {"Command1", QStringLiteral("Fine")},
        {"Command2", QStringLiteral("Avanti")},
    };
    for (const auto &[control, name] : names)
        findChild<QWidget *>(QLatin1String(control))->setAccessibleName(name);
    findChild<QWidget *>(QStringLiteral("Command1"))
        ->setAccessibleDescription(QStringLiteral("Termina il programma"));
    findChild<QWidget *>(QStringLiteral("Command2"))
        ->setAccessibleDescription(QStringLiteral("Chiude la presentazione e apre la scelta dell'anteprima"));
}

void frmSplash::Form_Load() {}

void frmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window without a title bar is not given the focus by every window
    // manager (openbox leaves it unfocused), and its keys would then go
    // nowhere: it asks for the focus as it opens.
    activateWindow();
}

void frmSplash::Command1_Click()
{
    // An empty std::function throws when called, so a flow may leave either callback unset.
    if (m_flow.endProgram)
        m_flow.endProgram();
}

void frmSplash::Command2_Click()
{
    // With WA_DeleteOnClose, close() only schedules the deletion for the event loop, so m_flow can
    // still be read below.
    close();
    if (m_flow.showDesigner)
        m_flow.showDesigner();
}

void frmSplash::Form_KeyPress(char16_t)
{
    close();
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps the key from the focused button: Space closes the window instead of
        // pressing Command1. Other keys go on to their widget, so Tab still moves the focus.
        if (isCharacterKey(key->key(), key->text())) {
            Form_KeyPress(key->text().at(0).unicode());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    // The fixed dialog border that a title-less dialog keeps.
    QPainter painter(this);
    // Drawn raised along the window's edge, in the kBorder strip that the client widget leaves
    // uncovered.
    qDrawWinPanel(&painter, rect(), palette(), false);
}

} // namespace tombola
