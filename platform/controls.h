#pragma once

#include "platform/platform.h"

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <optional>
#include <vector>

namespace tombola {

// A font as the windows name it: face, size in points, bold, italic.
struct FontSpec
{
    QString face;
    float size = 8.25f;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// The Qt font for a face the windows ask for ("Courier", "Verdana",
// "Comic Sans MS", "Arial"), naming installed substitutes of similar metrics
// explicitly; an unknown or empty face falls back to the platform default.
QFont makeFont(const FontSpec &wanted);

enum class TextAlign { Left, Right, Center };

// A text label: transparent unless given a background colour, optional
// single-line border, text wrapped at blanks within its box, or sized to its
// text keeping its left edge. It keeps mouse movements for itself.
class Label : public QWidget
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    // Transparent when empty.
    std::optional<QColor> backColor() const { return m_backColor; }
    void setBackColor(std::optional<QColor> color);

    FontSpec fontSpec() const { return m_font; }
    void setFontSpec(const FontSpec &wanted);
    void setFontName(const QString &face);
    void setFontSize(float points);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);

    TextAlign alignment() const { return m_align; }
    void setAlignment(TextAlign align);
    bool hasBorder() const { return m_border; }
    void setBorder(bool border);
    // Auto-size: the box follows the text on one line, growing to the right.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

signals:
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void fitToText();

    QString m_text;
    QColor m_foreColor = QColor(0, 0, 0);
    std::optional<QColor> m_backColor;
    FontSpec m_font;
    TextAlign m_align = TextAlign::Left;
    bool m_border = false;
    bool m_autoSize = false;
    bool m_pressed = false;
};

// An image control: shows a shared picture at its natural size, never
// stretched; without a picture it keeps its box and shows nothing. Its
// position is held in single precision, in window units.
class ImageBox : public QWidget
{
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent = nullptr);

    PicturePtr picture() const { return m_picture; }
    void setPicture(PicturePtr picture);
    float left() const { return m_left; }
    float top() const { return m_top; }
    void setLeft(float left);
    void setTop(float top);

signals:
    // One per click; the second click of a double-click does not count.
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    PicturePtr m_picture;
    float m_left = 0;
    float m_top = 0;
    bool m_pressed = false;
};

// A windowless shape: rectangle, rounded rectangle or circle inscribed in its
// box, with a border and an optional fill. Mouse movements pass through it.
class Shape : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundedRectangle, Circle };

    explicit Shape(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    // No fill when empty.
    std::optional<QColor> fillColor() const { return m_fill; }
    void setFillColor(std::optional<QColor> color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_borderColor = QColor(0, 0, 0);
    int m_borderWidth = 1;
    std::optional<QColor> m_fill;
};

// A push button of the graphical kind: background colour, optional picture
// and caption.
class GraphicButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GraphicButton(QWidget *parent = nullptr);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    PicturePtr picture() const { return m_picture; }
    void setPicture(PicturePtr picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backColor = QColor(224, 224, 224);
    PicturePtr m_picture;
};

// Stacks sibling controls so that the first listed is in front and the last
// at the back; controls not listed (buttons, text boxes, lists) stay in
// front of all of them.
void stackFrontToBack(const std::vector<QWidget *> &frontToBack);

} // namespace tombola
