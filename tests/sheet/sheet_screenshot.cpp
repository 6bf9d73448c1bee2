// Renders the sheet window with a generated sheet into a PNG, for the docs:
//   QT_QPA_PLATFORM=offscreen sheet_screenshot docs/sheet.png

#include "sheet/frmcart.h"

#include "platform/pictures.h"
#include "support/fake_platform.h"

#include <QApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace tombola;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    CardStyle style;
    style.phrase = QStringLiteral(" B U O N E   F E S T E ");
    style.phraseFont = {QStringLiteral("Courier"), 15, true, true};
    style.phraseColor = QColor(128, 128, 255);
    for (NumberStyle &row : style.rows)
        row = {{QStringLiteral("Courier"), 15, true, true}, QColor(0, 0, 0)};
    style.picture = resourcePicture(QStringLiteral("santa"));

    testing::FakePlatform platform;
    frmCart window(platform, style);
    window.genera();
    if (!window.grab().toImage().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
