#pragma once

// What the annotation tests share: shapes by type name, a picture item to bound them, the
// Python helpers beside the tests, and driving the view's viewport in picture pixels.

#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"
#include "vxmarkcreator.h"
#include "vxtrainmarkcreator.h"

#include <QApplication>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>

#include <memory>

namespace annotest {

// The training mark registry as the tests fill it: the studio's own mark types.
class StudioMarks : public VXTrainMarkCreator
{
public:
    VXMarkBase *createMark(const QString &type, const QString &name, int state, QObject *parent) override
    {
        return VXMarkCreator::createMark(type, name, state, parent);
    }
};

inline std::unique_ptr<VXGraphicsROIBase> shape(const QString &typeName)
{
    VXGraphicsROIKit kit(nullptr);
    VXGraphicsROIBase *s = kit.createShape(VXGraphicsROIKit::shapeTypeCode(typeName));
    if (s)
        s->setParent(nullptr);
    return std::unique_ptr<VXGraphicsROIBase>(s);
}

// A picture item of the given size whose boundingRect is exactly the picture.
inline std::unique_ptr<QGraphicsPixmapItem> picture(int w = 400, int h = 300)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::gray);
    return std::make_unique<QGraphicsPixmapItem>(pixmap);
}

// Label positions depend on text metrics: every annotation test uses the same font.
inline void useTestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

// Runs one of the Python helpers beside the tests; its standard output, or a null array.
inline QByteArray runPython(const QString &script, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral(VX_TEST_DATA_DIR "/") + script} + args);
    if (!p.waitForFinished(20000))
        return QByteArray();
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput() + p.readAllStandardError();
}

// Mouse events on a view's viewport at picture pixels of an item.
struct Mouse
{
    QGraphicsView *view;
    QGraphicsItem *item;

    QPoint at(const QPointF &pixel) const { return view->mapFromScene(item->mapToScene(pixel)); }
    void send(QEvent::Type type, const QPointF &pixel, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        const QPoint p = at(pixel);
        QMouseEvent e(type, p, view->viewport()->mapToGlobal(p), button, buttons, mods);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void press(const QPointF &p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) const
    {
        send(QEvent::MouseButtonPress, p, b, b, mods);
    }
    void move(const QPointF &p, bool held = true, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        send(QEvent::MouseMove, p, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, mods);
    }
    void release(const QPointF &p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) const
    {
        send(QEvent::MouseButtonRelease, p, b, Qt::NoButton, mods);
    }
    void click(const QPointF &p, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        press(p, mods);
        release(p, mods);
    }
    void doubleClick(const QPointF &p) const
    {
        press(p);
        release(p);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        release(p);
    }
    // A drag in a few steps, so that handles follow as a hand would move them.
    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers mods = Qt::NoModifier, int steps = 4) const
    {
        press(from, mods);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps), true, mods);
        release(to, mods);
    }
};

} // namespace annotest
