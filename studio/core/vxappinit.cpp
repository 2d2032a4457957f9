/*
 * Filters the events of the whole application to keep Escape from closing dialogs and to let the
 * user drag widgets that carry a true "canMove" property by their "widgetTitle" child. start()
 * installs the filter and needs the application object to exist. A left press on the title sets
 * m_pressed and m_grabOffset, mouse moves then shift the widget by them, and a release ends the
 * drag.
 */
#include "vxappinit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QWidget>
#include <QWindow>

namespace {
VXAppInit *g_appInit = nullptr;
QMutex g_appInitMutex;
} // namespace

VXAppInit::VXAppInit() : QObject(nullptr) {}

VXAppInit *VXAppInit::instance()
{
    if (!g_appInit) {
        QMutexLocker lock(&g_appInitMutex);
        if (!g_appInit)
            g_appInit = new VXAppInit;
    }
    return g_appInit;
}

void VXAppInit::start() { QCoreApplication::instance()->installEventFilter(this); }

bool VXAppInit::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true here keeps the key from QDialog, whose own handler would reject the dialog.
    if (event->type() == QEvent::KeyPress && watched->inherits("QDialog")
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    // Every event of every object passes here: the property look-up is for mouse events only.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    if (!watched->property("canMove").toBool())
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);

    switch (type) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        auto *title = widget->findChild<QWidget *>(QStringLiteral("widgetTitle"));
        if (!title)
            break;
        const QRect geometry = title->geometry();
        QRect onScreen(title->mapToGlobal(geometry.topLeft()),
                       title->mapToGlobal(geometry.bottomRight()));
        // The grab area loses 4 pixels at the left, top and right: a title spanning x 100 to 299
        // answers from 104 to 295.
        onScreen.adjust(4, 4, -4, 0);
        if (onScreen.contains(mouse->globalPos())) {
            // Wayland does not let clients place their windows; the compositor moves it.
            if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
                && widget->windowHandle()) {
                // Leaves before m_pressed is set, so the move branch below stays idle while the
                // compositor drags.
                widget->windowHandle()->startSystemMove();
                break;
            }
            m_pressed = true;
            // Keeps the grabbed point under the cursor: a press at (500, 300) on a widget at (450,
            // 280) stores (50, 20), and a move to (510, 300) puts the widget at (460, 280).
            m_grabOffset = mouse->globalPos() - widget->pos();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::MouseMove:
        if (m_pressed) {
            widget->move(static_cast<QMouseEvent *>(event)->globalPos() - m_grabOffset);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
