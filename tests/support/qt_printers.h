// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How GoogleTest shows Qt values in a failure message.

#include <QColor>
#include <QRect>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QColor &colour, std::ostream *out)
{
    *out << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

// QRect(2, 3, 10, 5) prints as 2, 3 10 x 5.
inline void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << rect.x() << ", " << rect.y() << " " << rect.width() << " x " << rect.height();
}
