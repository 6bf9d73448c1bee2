// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clickable.h"
#include "platform/fonts.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tombola {

enum class TextAlign { Left, Right, Center };

// A text label: transparent unless given a background colour, optional
// single-line border, text wrapped at blanks within its box, or sized to its
// text keeping its left edge. It keeps mouse movements for itself.
class Label : public ClickableControl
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToText();

    QString m_text;
    QColor m_foreColor = QColor(0, 0, 0);
    std::optional<QColor> m_backColor;
    FontSpec m_font;
    TextAlign m_align = TextAlign::Left;
    bool m_border = false;
    bool m_autoSize = false;
};

} // namespace tombola
