// The icon desktops show: a PNG for every size of the theme, and the
// scalable SVG the same drawing as the PNGs.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString kPictures = QStringLiteral(TOMBOLA_PICTURES);

// The mean difference of two images of one size, over the four channels of
// every pixel, premultiplied, in steps of 1/255.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

TEST(DesktopIcon, EverySizeIsTheScalableDrawing)
{
    QSvgRenderer svg(kPictures + QStringLiteral("/icon.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 64, 64));
    for (int size : {22, 24, 32, 48, 64, 128, 256}) {
        const QImage png(kPictures + QStringLiteral("/icon-%1.png").arg(size));
        ASSERT_EQ(png.size(), QSize(size, size)) << size;
        QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        // Edges may be smoothed a little differently; a different drawing, or
        // the same shifted by a pixel, is 5 to 30.
        EXPECT_LT(meanDifference(png, drawn), 1.0) << size;
        // Not blank: the card and the ball cover most of the square.
        QImage empty(size, size, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        EXPECT_GT(meanDifference(png, empty), 60.0) << size;
    }
}

} // namespace
