// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the sheet window, in the designer's default style, with a generated
// sheet into a PNG, for the docs (tools/screenshots.sh):
//   QT_QPA_PLATFORM=offscreen sheet_screenshot docs/sheet.png

#include "designer/defaultstyle.h"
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
    testing::FakePlatform platform;
    frmCart window(platform, defaultCardStyle());
    window.genera();
    if (!window.grab().toImage().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
