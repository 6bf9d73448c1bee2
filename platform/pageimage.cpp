#include "platform/platform.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QWidget>

namespace tombola {

namespace {

// A window as it draws itself, control by control.
class WindowImage : public PageImage
{
public:
    explicit WindowImage(QWidget &window) : m_window(window) {}

    QWidget &window() override { return m_window; }

    void paint(QPainter &painter) override
    {
        const QRegion client(m_window.rect());
        const QWidget::RenderFlags flags = QWidget::DrawWindowBackground | QWidget::DrawChildren;
        const QPaintDevice &device = *painter.device();
        if (device.devType() != QInternal::Printer) {
            // The widget paints with fonts resolved for its screen, so the
            // painter's scale to window units keeps both positions and
            // point sizes.
            m_window.render(&painter, QPoint(), client, flags);
            return;
        }
        // Rendered straight onto a printer Qt would turn the window into one
        // bitmap; a picture replayed on the printer stays vector. The replay
        // maps the picture's dots per inch, which are the screen's, onto the
        // printer's: the painter's scale to window units is undone.
        QPicture picture;
        m_window.render(&picture, QPoint(), client, flags);
        const double dpi = device.logicalDpiX();
        painter.save();
        painter.scale(picture.logicalDpiX() / dpi, picture.logicalDpiY() / dpi);
        painter.drawPicture(QPoint(0, 0), picture);
        painter.restore();
    }

private:
    QWidget &m_window;
};

} // namespace

void Printer::printForm(QWidget &window)
{
    WindowImage page(window);
    printForm(page);
}

} // namespace tombola
