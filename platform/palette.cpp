#include "platform/palette.h"

#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace tombola {

const QPalette &lightPalette()
{
    // Fusion's own palette is the light one whatever the desktop's; it is
    // what a desktop without a theme of its own gives Qt programs.
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return fusion ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
    }();
    return palette;
}

} // namespace tombola
