// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures that ship with the program, as the windows load them.
#include "platform/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace {

const char *const kPictureNames[]
    = {"santa", "icon", "icon-64", "logo", "printer", "arrow-up", "arrow-down", "arrow-left", "arrow-right"};

// The image plugins mapped into this process, where the system tells.
std::optional<QStringList> loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    QSet<QString> plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/"))
            plugins.insert(QFileInfo(QString::fromLocal8Bit(line.mid(line.indexOf('/')))).fileName());
    }
    return QStringList(plugins.begin(), plugins.end());
}

// Guessing a format tries every image plugin installed, loading each; the
// program's own pictures name theirs, so starting the program loads none.
// First in this file, before any other test loads a picture.
TEST(Pictures, TheProgramsOwnLoadWithoutAnyImagePlugin)
{
    const std::optional<QStringList> before = loadedImagePlugins();
    if (!before)
        GTEST_SKIP() << "the loaded libraries cannot be listed here";
    ASSERT_EQ(QStringList(), *before);
    for (const char *name : kPictureNames)
        EXPECT_TRUE(tombola::resourcePicture(QLatin1String(name))) << name;
    EXPECT_EQ(2, tombola::programIcon().availableSizes().size());
    EXPECT_EQ(QStringList(), loadedImagePlugins());

    // A picture the user picks is still recognised by its content, and
    // that does load the plugins: the check above would see them.
    QImageReader guessing(QStringLiteral(":/pictures/icon.png"));
    guessing.setDecideFormatFromContent(true);
    ASSERT_TRUE(guessing.canRead());
    EXPECT_NE(QStringList(), loadedImagePlugins());
}

enum class Background { Opaque, Transparent };

struct PictureCase
{
    const char *name;
    QSize size;
    Background background;
    // At most this many colours (0: any number).
    int maxColours;
};

QImage load(const char *name)
{
    return QImage(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    return colours.size();
}

bool cornersTransparent(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int r = argb.width() - 1, b = argb.height() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)}) {
        if (qAlpha(argb.pixel(corner)) != 0)
            return false;
    }
    return true;
}

TEST(Pictures, EachHasItsSizeBackgroundAndColours)
{
    const PictureCase cases[] = {
        {"santa", {233, 217}, Background::Opaque, 0},
        {"icon", {16, 16}, Background::Transparent, 16},
        {"icon-64", {64, 64}, Background::Transparent, 0},
        {"logo", {93, 57}, Background::Transparent, 0},
        {"printer", {24, 23}, Background::Transparent, 0},
        {"arrow-up", {32, 32}, Background::Transparent, 16},
        {"arrow-down", {32, 32}, Background::Transparent, 16},
        {"arrow-left", {32, 32}, Background::Transparent, 16},
        {"arrow-right", {32, 32}, Background::Transparent, 16},
    };
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = load(c.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        if (c.background == Background::Opaque) {
            // On the card the numbers stand on white, whatever lies behind.
            EXPECT_FALSE(image.hasAlphaChannel());
            EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        } else {
            EXPECT_TRUE(cornersTransparent(image));
        }
        if (c.maxColours > 0) {
            EXPECT_LE(colourCount(image), c.maxColours);
        }
        // Something is drawn: a blank picture has one colour.
        EXPECT_GT(colourCount(image), 2);
    }
}

// The four arrows are one arrowhead turned: each is the up arrow's outline
// rotated to its direction.
TEST(Pictures, ArrowsPointTheirWay)
{
    const QImage up = load("arrow-up").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(up.isNull());
    struct Turn
    {
        const char *name;
        int degrees;
    };
    for (const Turn &turn : {Turn{"arrow-right", 90}, Turn{"arrow-down", 180}, Turn{"arrow-left", 270}}) {
        SCOPED_TRACE(turn.name);
        const QImage arrow = load(turn.name).convertToFormat(QImage::Format_ARGB32);
        const QImage turned = up.transformed(QTransform().rotate(turn.degrees));
        ASSERT_EQ(turned.size(), arrow.size());
        int differ = 0;
        for (int y = 0; y < arrow.height(); ++y)
            for (int x = 0; x < arrow.width(); ++x)
                differ += (qAlpha(arrow.pixel(x, y)) == 0) != (qAlpha(turned.pixel(x, y)) == 0);
        // Rounding at the slanted edges moves some 40 to 60 pixels; an arrow
        // turned the wrong way differs in more than 250.
        EXPECT_LT(differ, 100);
    }
}

} // namespace
