// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading back what a control or a window drew, pixel by pixel.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tombola::testing {

// Whether each of red, green and blue differs by at most the tolerance.
inline bool near(QColor actual, QColor expected, int tolerance = 40)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The control drawn with its children over a plain background, so that what
// it leaves transparent shows the background.
inline QImage renderOver(QWidget &widget, QColor background)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A window's client area as it is drawn, one pixel a window unit; the window
// need not be shown.
inline QImage windowImage(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels that differ from the background.
inline QRect inkBox(const QImage &image, QColor background, int tolerance = 60)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!near(image.pixelColor(x, y), background, tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// How many pixels of the area are near the colour.
inline int pixelsNear(const QImage &image, const QRect &area, QColor colour, int tolerance = 40)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += near(image.pixelColor(x, y), colour, tolerance);
    return count;
}

// The runs of pixels of exactly this colour met from a point on, step by
// step to the image's edge, each as the rectangle it covers.
inline std::vector<QRect> runsFrom(const QImage &image, QPoint at, QPoint step, QColor colour)
{
    std::vector<QRect> runs;
    bool inRun = false;
    for (; image.rect().contains(at); at += step) {
        const bool match = image.pixelColor(at) == colour;
        if (match && inRun)
            runs.back() |= QRect(at, QSize(1, 1));
        else if (match)
            runs.push_back(QRect(at, QSize(1, 1)));
        inRun = match;
    }
    return runs;
}

// Along row y, left to right; down column x, top to bottom.
inline std::vector<QRect> runsAlong(const QImage &image, int y, QColor colour)
{
    return runsFrom(image, QPoint(0, y), QPoint(1, 0), colour);
}

inline std::vector<QRect> runsDown(const QImage &image, int x, QColor colour)
{
    return runsFrom(image, QPoint(x, 0), QPoint(0, 1), colour);
}

} // namespace tombola::testing
