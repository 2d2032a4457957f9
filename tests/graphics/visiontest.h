#pragma once

// Driving a vision image widget as a user does: mouse events on its view's viewport at
// picture coordinates, through the view and scene to the image item.

#include "visiongraphicsitem.h"
#include "visiongraphicsview.h"
#include "visionimagewidget.h"
#include "vxconfig.h"
#include "vxi18nutil.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

namespace visiontest {

// The studio's own English texts, from the source tree's data folder.
inline bool loadStudioTexts()
{
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    return VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
}

// What xmllint finds in an XML text.
inline QString xpath(const QString &xml, const QString &expression)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("doc.xml")));
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, f.fileName()});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline QPoint toViewport(VisionImageWidget *w, const QPointF &image)
{
    return w->view()->mapFromScene(w->item()->mapToScene(image));
}

inline void send(VisionImageWidget *w, QEvent::Type type, const QPointF &image, Qt::MouseButton button,
                 Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *viewport = w->view()->viewport();
    const QPoint local = toViewport(w, image);
    QMouseEvent e(type, local, viewport->mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &e);
}

inline void press(VisionImageWidget *w, const QPointF &p, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, p, b, b, m);
}
inline void moveHeld(VisionImageWidget *w, const QPointF &p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, m);
}
inline void release(VisionImageWidget *w, const QPointF &p, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
}
inline void hover(VisionImageWidget *w, const QPointF &p) { send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
inline void doubleClick(VisionImageWidget *w, const QPointF &p)
{
    press(w, p);
    release(w, p);
    send(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    release(w, p);
}
inline void click(VisionImageWidget *w, const QPointF &p)
{
    hover(w, p);
    press(w, p);
    release(w, p);
}
// A press, moves in steps to the end, and the release there.
inline void drag(VisionImageWidget *w, const QPointF &from, const QPointF &to, int steps = 4,
                 Qt::KeyboardModifiers m = Qt::NoModifier)
{
    hover(w, from);
    press(w, from, Qt::LeftButton, m);
    for (int i = 1; i <= steps; ++i)
        moveHeld(w, from + (to - from) * (double(i) / steps), m);
    release(w, to, Qt::LeftButton, m);
}
// The same on the screen: fixed viewport points, whatever the picture does meanwhile.
inline void dragViewport(VisionImageWidget *w, const QPoint &from, const QPoint &to, int steps = 4,
                         Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget *viewport = w->view()->viewport();
    const auto sendAt = [&](QEvent::Type type, const QPoint &p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, p, viewport->mapToGlobal(p), b, bs, m);
        QApplication::sendEvent(viewport, &e);
    };
    sendAt(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendAt(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        sendAt(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    sendAt(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
inline void wheel(VisionImageWidget *w, const QPointF &p, int delta)
{
    QWidget *viewport = w->view()->viewport();
    const QPoint local = toViewport(w, p);
    QWheelEvent e(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &e);
}
// A right click's menu; the named entry is chosen when the menu shows (none: it is closed).
// Returns the texts the menu offered, empty when no menu came.
inline QStringList contextMenu(VisionImageWidget *w, const QPointF &p, const QString &choose = QString())
{
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            offered << a->text();
        for (QAction *a : menu->actions())
            if (a->text() == choose) {
                a->trigger();
                break;
            }
        menu->close();
    });
    QWidget *viewport = w->view()->viewport();
    const QPoint local = toViewport(w, p);
    QContextMenuEvent e(QContextMenuEvent::Mouse, local, viewport->mapToGlobal(local));
    QApplication::sendEvent(viewport, &e);
    QApplication::processEvents();
    return offered;
}

} // namespace visiontest
