// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace tombola {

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

} // namespace tombola
