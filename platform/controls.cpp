#include "platform/controls.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

#include <cmath>

namespace tombola {

namespace {

struct FaceSubstitute
{
    const char *face;
    const char *installed;
};

// Installed families of similar metrics, named outright so that whichever
// other font packages come along (CUPS brings one that claims "Courier")
// the output stays the same.
constexpr FaceSubstitute kSubstitutes[] = {
    {"Courier", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Verdana", "DejaVu Sans"},
    {"Comic Sans MS", "Comic Neue"},
};

// Beyond this a glyph no longer fits any window; larger requests are capped.
constexpr float kMaxPointSize = 2048.0f;

// Point sizes mean points at 96 window units per inch whatever the screen
// says, so that a window printed one unit to 15 twips keeps every font at
// its point size on paper.
QFont unitFont(const FontSpec &wanted, const QPaintDevice &device)
{
    QFont font = makeFont(wanted);
    const int dpi = device.logicalDpiY();
    if (dpi > 0 && dpi != 96)
        font.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
    return font;
}

Qt::Alignment qtAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Center:
        return Qt::AlignHCenter;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

bool insideWidget(const QWidget &widget, const QMouseEvent &event)
{
    return widget.rect().contains(event.position().toPoint());
}

} // namespace

QFont makeFont(const FontSpec &wanted)
{
    QFont font;
    const QString face = wanted.face.trimmed();
    if (!face.isEmpty()) {
        QStringList families{face};
        for (const FaceSubstitute &substitute : kSubstitutes) {
            if (face.compare(QLatin1String(substitute.face), Qt::CaseInsensitive) == 0) {
                families.prepend(QString::fromLatin1(substitute.installed));
                break;
            }
        }
        font.setFamilies(families);
    }
    if (std::isfinite(wanted.size) && wanted.size > 0)
        font.setPointSizeF(std::min(wanted.size, kMaxPointSize));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

// ---------------------------------------------------------------- Label

Label::Label(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    fitToText();
    update();
}

void Label::setForeColor(const QColor &color)
{
    m_foreColor = color;
    update();
}

void Label::setBackColor(std::optional<QColor> color)
{
    m_backColor = color;
    update();
}

void Label::setFontSpec(const FontSpec &wanted)
{
    m_font = wanted;
    fitToText();
    update();
}

void Label::setFontName(const QString &face)
{
    FontSpec wanted = m_font;
    wanted.face = face;
    setFontSpec(wanted);
}

void Label::setFontSize(float points)
{
    FontSpec wanted = m_font;
    wanted.size = points;
    setFontSpec(wanted);
}

void Label::setFontBold(bool bold)
{
    FontSpec wanted = m_font;
    wanted.bold = bold;
    setFontSpec(wanted);
}

void Label::setFontItalic(bool italic)
{
    FontSpec wanted = m_font;
    wanted.italic = italic;
    setFontSpec(wanted);
}

void Label::setAlignment(TextAlign align)
{
    m_align = align;
    update();
}

void Label::setBorder(bool border)
{
    m_border = border;
    fitToText();
    update();
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToText();
}

void Label::fitToText()
{
    if (!m_autoSize)
        return;
    const QFontMetricsF metrics(unitFont(m_font, *this), this);
    const int frame = m_border ? 2 : 0;
    // resize() keeps the top-left corner, so the label grows to the right.
    resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))) + frame,
           static_cast<int>(std::ceil(metrics.height())) + frame);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backColor)
        painter.fillRect(rect(), *m_backColor);
    QRect textBox = rect();
    if (m_border) {
        // One window unit wide, not a cosmetic line: printed, a cosmetic
        // line is the thinnest the printer can draw.
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        textBox.adjust(1, 1, -1, -1);
    }
    if (m_text.isEmpty())
        return;
    painter.setFont(unitFont(m_font, *this));
    painter.setPen(m_foreColor);
    const int flags = m_autoSize ? Qt::TextSingleLine : Qt::TextWordWrap;
    painter.drawText(textBox, int(qtAlignment(m_align) | Qt::AlignTop) | flags, m_text);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && insideWidget(*this, *event);
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved();
}

// ---------------------------------------------------------------- ImageBox

ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void ImageBox::setPicture(PicturePtr picture)
{
    m_picture = std::move(picture);
    if (m_picture)
        resize(m_picture->size());
    update();
}

void ImageBox::setLeft(float left)
{
    m_left = left;
    move(static_cast<int>(std::lround(left)), y());
}

void ImageBox::setTop(float top)
{
    m_top = top;
    move(x(), static_cast<int>(std::lround(top)));
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    // Drawing the shared image itself (not a copy) lets a PDF store it once
    // however many controls and pages show it.
    painter.drawImage(QPoint(0, 0), m_picture->image());
}

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && insideWidget(*this, *event);
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The release that follows must not count as another click.
    m_pressed = false;
    event->accept();
}

void ImageBox::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved();
}

// ---------------------------------------------------------------- Shape

Shape::Shape(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void Shape::setBorderWidth(int pixels)
{
    m_borderWidth = std::max(0, pixels);
    update();
}

void Shape::setFillColor(std::optional<QColor> color)
{
    m_fill = color;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRectF box = rect();
    if (m_kind == Kind::Circle) {
        const qreal diameter = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - diameter / 2, box.center().y() - diameter / 2, diameter,
                     diameter);
    }
    // The border lies inside the box, whatever its width.
    const qreal inset = m_borderWidth / 2.0;
    box.adjust(inset, inset, -inset, -inset);
    if (m_borderWidth > 0) {
        QPen pen(m_borderColor, m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(m_fill ? QBrush(*m_fill) : QBrush(Qt::NoBrush));
    switch (m_kind) {
    case Kind::Rectangle:
        painter.drawRect(box);
        break;
    case Kind::RoundedRectangle: {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = std::min(width(), height()) / 8.0;
        painter.drawRoundedRect(box, radius, radius);
        break;
    }
    case Kind::Circle:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
        break;
    }
}

// ---------------------------------------------------------------- GraphicButton

GraphicButton::GraphicButton(QWidget *parent) : QPushButton(parent) {}

void GraphicButton::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void GraphicButton::setPicture(PicturePtr picture)
{
    m_picture = std::move(picture);
    update();
}

void GraphicButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, m_backColor);
    const bool sunken = isDown() || isChecked();
    qDrawWinButton(&painter, rect(), palette, sunken, nullptr);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), m_backColor);

    // A pressed button shows its face one pixel down and to the right.
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    QRect face = rect().adjusted(3, 3, -3, -3).translated(shift);
    const QString caption = text();
    const QFontMetrics metrics(font());
    if (m_picture) {
        QRect pictureBox = face;
        if (!caption.isEmpty())
            pictureBox.setBottom(face.bottom() - metrics.height());
        QRect target(QPoint(0, 0), m_picture->size());
        target.moveCenter(pictureBox.center());
        painter.drawImage(target.topLeft(), m_picture->image());
    }
    if (!caption.isEmpty()) {
        painter.setPen(isEnabled() ? palette.color(QPalette::ButtonText)
                                   : palette.color(QPalette::Disabled, QPalette::ButtonText));
        const int vertical = m_picture ? Qt::AlignBottom : Qt::AlignVCenter;
        painter.drawText(face, Qt::AlignHCenter | vertical | Qt::TextShowMnemonic | Qt::TextWordWrap,
                         caption);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// ---------------------------------------------------------------- stacking

void stackFrontToBack(const std::vector<QWidget *> &frontToBack)
{
    // Each lower() sends one control behind all its siblings, so lowering in
    // list order leaves the first listed in front of the others and every
    // unlisted sibling in front of them all.
    for (QWidget *widget : frontToBack) {
        if (widget)
            widget->lower();
    }
}

} // namespace tombola
