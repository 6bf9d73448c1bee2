// Draws every picture the program ships with into a folder, as PNG files
// (and the desktop icon also as SVG):
//   draw_pictures OUTPUT_FOLDER
// The results are kept under resources/pictures/ so that building the
// program never depends on this tool; run it again after changing a drawing.

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QVector>

#include <cmath>
#include <cstdio>

namespace {

QImage blank(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Reduces a drawing to the given palette (index 0 may be transparent), the
// way the 16-colour window icon and arrows are stored.
QImage toPalette(const QImage &image, const QVector<QRgb> &palette)
{
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
}

// The 16 colours of the classic 4-bit palette.
const QVector<QRgb> &vgaPalette()
{
    static const QVector<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colours;
}

// ---- Santa Claus's head, the default card picture --------------------------

QImage drawSanta()
{
    QImage image = blank(233, 217, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pompom reaches far to the right; shift the head to balance it.
    p.translate(-8, 0);

    const QColor outline(196, 170, 170);
    const QColor furShade(226, 232, 242);
    const QPen line(outline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Cap: a soft cone that flops over to the right, ending in a pompom.
    QPainterPath cap;
    cap.moveTo(58, 84);
    cap.cubicTo(62, 40, 100, 14, 140, 18);
    cap.cubicTo(172, 21, 196, 42, 204, 74);
    cap.cubicTo(198, 66, 188, 58, 178, 56);
    cap.cubicTo(180, 68, 178, 78, 174, 86);
    cap.closeSubpath();
    p.setPen(line);
    p.setBrush(QColor(244, 168, 168));
    p.drawPath(cap);
    // A lighter fold along the cap's left side.
    QPainterPath fold;
    fold.moveTo(76, 78);
    fold.cubicTo(82, 50, 106, 32, 134, 28);
    fold.cubicTo(112, 40, 98, 58, 94, 80);
    fold.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 196, 196));
    p.drawPath(fold);

    // Face.
    p.setPen(line);
    p.setBrush(QColor(252, 226, 208));
    p.drawEllipse(QRectF(74, 76, 86, 78));

    // Beard: a wavy cloud hanging below the face.
    QPainterPath beard;
    beard.moveTo(66, 112);
    beard.cubicTo(56, 140, 62, 170, 84, 188);
    beard.cubicTo(92, 200, 104, 206, 117, 208);
    beard.cubicTo(130, 206, 142, 200, 150, 188);
    beard.cubicTo(172, 170, 178, 140, 168, 112);
    beard.cubicTo(160, 128, 150, 136, 140, 138);
    beard.cubicTo(128, 146, 106, 146, 94, 138);
    beard.cubicTo(84, 136, 74, 128, 66, 112);
    p.setBrush(QColor(250, 251, 254));
    p.drawPath(beard);
    // Curls inside the beard.
    p.setPen(QPen(furShade.darker(108), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF curls[]
        = {{84, 160}, {100, 176}, {117, 186}, {134, 176}, {150, 160}, {92, 144}, {142, 144}};
    for (const QPointF &c : curls)
        p.drawArc(QRectF(c.x() - 9, c.y() - 7, 18, 14), 200 * 16, 140 * 16);

    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 190, 186, 170));
    p.drawEllipse(QRectF(82, 115, 20, 14));
    p.drawEllipse(QRectF(132, 115, 20, 14));

    // Eyes, with a glint.
    p.setBrush(QColor(110, 96, 104));
    p.drawEllipse(QRectF(97, 103, 8, 10));
    p.drawEllipse(QRectF(129, 103, 8, 10));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(99.5, 105, 3, 3));
    p.drawEllipse(QRectF(131.5, 105, 3, 3));

    // Eyebrows.
    p.setPen(QPen(outline, 1.2));
    p.setBrush(QColor(250, 251, 254));
    p.drawEllipse(QRectF(90, 95, 20, 7));
    p.drawEllipse(QRectF(124, 95, 20, 7));

    // Moustache: two rolls either side of the nose.
    p.setPen(line);
    QPainterPath moustache;
    moustache.moveTo(117, 124);
    moustache.cubicTo(108, 118, 92, 118, 82, 128);
    moustache.cubicTo(78, 134, 82, 140, 90, 138);
    moustache.cubicTo(100, 140, 110, 136, 117, 130);
    moustache.cubicTo(124, 136, 134, 140, 144, 138);
    moustache.cubicTo(152, 140, 156, 134, 152, 128);
    moustache.cubicTo(142, 118, 126, 118, 117, 124);
    moustache.translate(0, 3);
    p.setBrush(QColor(252, 252, 255));
    p.drawPath(moustache);

    // Nose.
    p.setBrush(QColor(246, 176, 170));
    p.drawEllipse(QRectF(109, 113, 16, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 222, 218));
    p.drawEllipse(QRectF(113, 115, 5, 4));

    // Mouth peeping out under the moustache.
    p.setPen(QPen(QColor(220, 150, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(110, 139, 14, 8), 200 * 16, 140 * 16);

    // Fur brim of the cap, drawn over the top of the face.
    QPainterPath brim;
    brim.moveTo(54, 84);
    brim.cubicTo(90, 70, 144, 70, 180, 84);
    brim.cubicTo(184, 90, 182, 98, 178, 102);
    brim.cubicTo(142, 90, 92, 90, 56, 102);
    brim.cubicTo(52, 96, 51, 90, 54, 84);
    p.setPen(line);
    p.setBrush(QColor(250, 251, 254));
    p.drawPath(brim);
    p.setPen(QPen(furShade.darker(106), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int x = 66; x <= 168; x += 14)
        p.drawArc(QRectF(x, 84, 10, 8), 200 * 16, 140 * 16);

    // Pompom at the tip of the cap.
    p.setPen(line);
    p.setBrush(QColor(250, 251, 254));
    p.drawEllipse(QRectF(192, 66, 28, 28));
    p.setPen(QPen(furShade.darker(106), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(198, 74, 10, 8), 200 * 16, 140 * 16);
    p.drawArc(QRectF(205, 80, 10, 8), 200 * 16, 140 * 16);

    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// ---- The window icon: a tombola card with a red number ball ----------------

QImage drawIcon16()
{
    QImage image = blank(16, 16, Qt::transparent);
    QPainter p(&image);
    // A card: navy border, red heading band, three rows of numbers, one of
    // them marked in red as just drawn.
    p.setPen(QColor(0, 0, 128));
    p.setBrush(Qt::white);
    p.drawRect(0, 1, 15, 13);
    p.fillRect(1, 2, 14, 2, QColor(255, 0, 0));
    const int navy[3][3] = {{2, 8, 11}, {5, 8, -1}, {2, 5, 11}};
    for (int row = 0; row < 3; ++row)
        for (int x : navy[row])
            if (x >= 0)
                p.fillRect(x, 5 + row * 3, 2, 2, QColor(0, 0, 128));
    p.fillRect(11, 8, 2, 2, QColor(255, 0, 0));
    p.end();
    // Black gives up its slot to transparency: the icon uses no black.
    QVector<QRgb> palette = vgaPalette();
    palette[0] = qRgba(0, 0, 0, 0);
    return toPalette(image, palette);
}

// The larger icon for desktops: the same card, drawn smooth with a shadow,
// painted on a square of 64 units that the painter scales to the size wanted.
// The same strokes make the PNG sizes and the scalable SVG.
void paintIconLarge(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(QRectF(4, 12, 58, 42), 4, 4);

    p.setPen(QPen(QColor(30, 60, 140), 2));
    p.setBrush(QColor(255, 253, 244));
    const QRectF card(2, 9, 58, 42);
    p.drawRoundedRect(card, 4, 4);

    // Grid of 3 rows by 9 columns; five cells filled in each row.
    const double left = card.left() + 4, top = card.top() + 6;
    const double cw = (card.width() - 8) / 9.0, ch = (card.height() - 10) / 3.0;
    p.setPen(QPen(QColor(150, 170, 210), 0.8));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 9; ++col)
            p.drawRect(QRectF(left + col * cw, top + row * ch, cw, ch));
    const int filled[3][5] = {{0, 2, 4, 5, 7}, {1, 3, 4, 6, 8}, {0, 2, 3, 6, 8}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 140));
    for (int row = 0; row < 3; ++row)
        for (int col : filled[row])
            p.drawRoundedRect(QRectF(left + col * cw + 1.2, top + row * ch + 1.6, cw - 2.4, ch - 3.2), 1, 1);

    // The number ball.
    const QRectF ball(36, 30, 27, 27);
    QRadialGradient shine(ball.center() - QPointF(5, 5), 16);
    shine.setColorAt(0, QColor(255, 120, 110));
    shine.setColorAt(1, QColor(200, 20, 20));
    p.setPen(QPen(QColor(130, 0, 0), 1.5));
    p.setBrush(shine);
    p.drawEllipse(ball);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(ball.center(), 8.5, 8.5);
    // The number as outlines, centred as text would be, so that the SVG
    // needs no font where it is shown.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    const QString number = QStringLiteral("90");
    QPainterPath outline;
    outline.addText(ball.center().x() - metrics.horizontalAdvance(number) / 2,
                    ball.center().y() + (metrics.ascent() - metrics.descent()) / 2, font, number);
    p.setBrush(QColor(130, 0, 0));
    p.drawPath(outline);
}

QImage drawIconLarge(int size)
{
    QImage image = blank(size, size, Qt::transparent);
    QPainter p(&image);
    p.scale(size / 64.0, size / 64.0);
    paintIconLarge(p);
    p.end();
    return image;
}

// The same icon as a scalable picture, for the desktop's scalable size.
bool saveIconSvg(const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name + QStringLiteral(".svg"));
    QBuffer svg;
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(64, 64));
    generator.setViewBox(QRectF(0, 0, 64, 64));
    generator.setTitle(QStringLiteral("tombola"));
    generator.setDescription(QStringLiteral("A tombola card with a number ball"));
    QPainter p;
    if (p.begin(&generator)) {
        paintIconLarge(p);
        p.end();
    }
    // Its size in pixels, as icon themes give it, where the generator writes
    // millimetres.
    QByteArray text = svg.data();
    const qsizetype width = text.indexOf("width=\""), viewBox = text.indexOf("viewBox=");
    if (width > 0 && viewBox > width)
        text.replace(width, viewBox - width, "width=\"64\" height=\"64\"\n ");
    QFile file(path);
    if (!text.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// ---- The publisher's logo --------------------------------------------------

QImage drawLogo()
{
    QImage image = blank(93, 57, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Mark: a globe in an orbit, a neutral sign for a web publisher. The
    // orbit's far half goes behind the globe, its near half in front.
    const QPointF centre(46.5, 19);
    const QRectF orbit(centre.x() - 25, centre.y() - 7, 50, 14);
    const QPen orbitPen(QColor(235, 140, 20), 2.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(orbitPen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(orbit, 0, 180 * 16);
    p.setPen(Qt::NoPen);
    QRadialGradient sea(centre - QPointF(4, 4), 16);
    sea.setColorAt(0, QColor(90, 170, 230));
    sea.setColorAt(1, QColor(22, 90, 160));
    p.setBrush(sea);
    p.drawEllipse(centre, 14, 14);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 6, 14);
    p.drawLine(QPointF(centre.x(), centre.y() - 14), QPointF(centre.x(), centre.y() + 14));
    p.drawLine(QPointF(centre.x() - 14, centre.y()), QPointF(centre.x() + 14, centre.y()));
    p.drawLine(QPointF(centre.x() - 12, centre.y() - 7), QPointF(centre.x() + 12, centre.y() - 7));
    p.drawLine(QPointF(centre.x() - 12, centre.y() + 7), QPointF(centre.x() + 12, centre.y() + 7));
    p.setPen(orbitPen);
    p.drawArc(orbit, 180 * 16, 180 * 16);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    const QString name = QStringLiteral("example");
    const QString domain = QStringLiteral(".org");
    const int nameWidth = p.fontMetrics().horizontalAdvance(name);
    const int domainWidth = p.fontMetrics().horizontalAdvance(domain);
    const int x = (93 - nameWidth - domainWidth) / 2;
    p.setPen(QColor(22, 60, 110));
    p.drawText(x, 51, name);
    p.setPen(QColor(200, 40, 40));
    p.drawText(x + nameWidth, 51, domain);
    p.end();
    return image;
}

// ---- The printer of the print button ---------------------------------------

QImage drawPrinter()
{
    QImage image = blank(24, 23, Qt::transparent);
    QPainter p(&image);
    const QColor dark(64, 64, 64), body(176, 176, 176), light(232, 232, 232), shade(128, 128, 128);

    // Paper going in at the back.
    p.setPen(dark);
    p.setBrush(Qt::white);
    p.drawRect(6, 1, 11, 8);
    p.setPen(QColor(150, 150, 150));
    p.drawLine(8, 3, 15, 3);
    p.drawLine(8, 5, 14, 5);

    // Body, lit from the top left.
    p.setPen(dark);
    p.setBrush(body);
    p.drawRect(1, 8, 21, 9);
    p.setPen(light);
    p.drawLine(2, 9, 21, 9);
    p.drawLine(2, 9, 2, 16);
    p.setPen(shade);
    p.drawLine(3, 16, 21, 16);
    p.drawLine(21, 10, 21, 16);
    // Slot and a green light.
    p.setPen(dark);
    p.drawLine(5, 12, 16, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 0));
    p.drawRect(18, 11, 2, 2);

    // Printed sheet coming out at the front.
    p.setPen(dark);
    p.setBrush(Qt::white);
    p.drawRect(5, 14, 13, 8);
    p.setPen(QColor(0, 0, 160));
    p.drawLine(7, 17, 15, 17);
    p.drawLine(7, 19, 13, 19);
    p.end();
    return image;
}

// ---- Arrowheads ------------------------------------------------------------

// A three-sided pyramid seen from above, pointing along (dx, dy), its faces
// shaded by a light from the top left.
QImage drawArrow(int dx, int dy)
{
    QImage image = blank(32, 32, Qt::transparent);
    QPainter p(&image);

    // The arrow pointing up, then turned to its direction.
    const QPointF apex(0, -13), baseLeft(-13, 12), baseRight(13, 12), peak(0, 4);
    const auto turn = [&](QPointF pt) {
        // Rotation that takes (0, -1) onto (dx, dy).
        const double x = -pt.y() * dx - pt.x() * dy;
        const double y = -pt.y() * dy + pt.x() * dx;
        return QPointF(15.5 + x, 15.5 + y);
    };
    const QPointF a = turn(apex), l = turn(baseLeft), r = turn(baseRight), c = turn(peak);

    const auto faceColour = [&](QPointF from, QPointF to) -> QColor {
        const QPointF mid = (from + to) / 2 - c;
        const double len = std::hypot(mid.x(), mid.y());
        const double light = (-mid.x() - mid.y()) / (len * std::sqrt(2.0));
        // Three greys of the 16-colour palette plus white for the lit face.
        if (light > 0.5)
            return QColor(255, 255, 255);
        if (light > -0.2)
            return QColor(192, 192, 192);
        return QColor(128, 128, 128);
    };

    p.setPen(Qt::NoPen);
    const QPointF faces[3][2] = {{a, l}, {l, r}, {r, a}};
    for (const auto &face : faces) {
        p.setBrush(faceColour(face[0], face[1]));
        p.drawPolygon(QPolygonF({face[0], face[1], c}));
    }
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(c, a);
    p.drawLine(c, l);
    p.drawLine(c, r);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({a, l, r}));
    p.end();

    // Dark red, unused here, gives up its slot to transparency.
    QVector<QRgb> palette = vgaPalette();
    palette[1] = qRgba(0, 0, 0, 0);
    return toPalette(image, palette);
}

bool save(const QImage &image, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = save(drawSanta(), folder, QStringLiteral("santa"));
    ok = save(drawIcon16(), folder, QStringLiteral("icon")) && ok;
    // The desktop's usual sizes from 22 up; at 16 the window icon serves.
    for (int size : {22, 24, 32, 48, 64, 128, 256})
        ok = save(drawIconLarge(size), folder, QStringLiteral("icon-%1").arg(size)) && ok;
    ok = saveIconSvg(folder, QStringLiteral("icon")) && ok;
    ok = save(drawLogo(), folder, QStringLiteral("logo")) && ok;
    ok = save(drawPrinter(), folder, QStringLiteral("printer")) && ok;
    ok = save(drawArrow(0, -1), folder, QStringLiteral("arrow-up")) && ok;
    ok = save(drawArrow(0, 1), folder, QStringLiteral("arrow-down")) && ok;
    ok = save(drawArrow(-1, 0), folder, QStringLiteral("arrow-left")) && ok;
    ok = save(drawArrow(1, 0), folder, QStringLiteral("arrow-right")) && ok;
    return ok ? 0 : 1;
}
