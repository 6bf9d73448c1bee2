// Builds with X11: each top-level window's WM_CLASS, set as soon as Qt has
// made its X11 window and before the window manager maps it.
#include "platform/windowclass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QString>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>

namespace tombola {

namespace {

// Qt sets WM_CLASS once for the whole program, from its name at its first
// window; this writes each window's anew right after Qt has created it.
class WindowClassSetter : public QObject
{
public:
    WindowClassSetter(xcb_connection_t *connection, const QString &name, QObject *parent)
        : QObject(parent)
        , m_connection(connection)
        // Instance and class, each ended by a zero byte (ICCCM 4.1.2.5).
        , m_value(name.toLocal8Bit() + '\0' + name.toLocal8Bit() + '\0')
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto *window = qobject_cast<QWindow *>(watched); window && window->isTopLevel())
                set(static_cast<xcb_window_t>(window->winId()));
        }
        return false;
    }

private:
    void set(xcb_window_t window) const
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, static_cast<std::uint32_t>(m_value.size()), m_value.constData());
        xcb_flush(m_connection);
    }

    xcb_connection_t *m_connection;
    QByteArray m_value;
};

} // namespace

void setWindowClass(const QString &name)
{
    // The same build may run on Wayland or offscreen, without X11 windows.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    qApp->installEventFilter(new WindowClassSetter(connection, name, qApp));
}

} // namespace tombola
