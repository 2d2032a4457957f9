#pragma once

// An ROI kit on an offscreen scene: a plain pixmap item stands for the image item, its
// bounding rectangle the image, and scripted mouse events go to the kit as the item hands
// them on.

#include "shotpath.h"
#include "bcoderoikit.h"
#include "bcoderoishapes.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <memory>

namespace roikittest {

// Paints the picture, then the kit's areas on top, as the image item does.
class KitItem : public QGraphicsPixmapItem
{
public:
    using QGraphicsPixmapItem::QGraphicsPixmapItem;
    BCodeROIKit *kit = nullptr;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w) override
    {
        QGraphicsPixmapItem::paint(p, o, w);
        if (kit)
            kit->paint(p);
    }
};

struct KitRig
{
    explicit KitRig(QSize image = QSize(1000, 500), const QPixmap &picture = QPixmap())
    {
        // Handles, labels and pens of one image pixel per reader pixel.
        qApp->setProperty("penWidthRate", 1.0);
        qApp->setProperty("penHeighRate", 1.0);
        QPixmap pm = picture;
        if (pm.isNull()) {
            pm = QPixmap(image);
            pm.fill(Qt::white);
        }
        item = new KitItem(pm);
        scene.addItem(item);
        kit = new BCodeROIKit(item, &owner);
        item->kit = kit;
    }
    ~KitRig() { delete kit; }

    bool tool(const QString &id, int maxCount = 10, int enable = 1)
    {
        return kit->setRoiTool(QVariantMap{{"toolId", id}, {"roiType", "ROI"}, {"roiShape", "rect"},
                                           {"enable", enable}, {"maxCount", maxCount}});
    }

    bool mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QGraphicsSceneMouseEvent e(type);
        e.setPos(pos);
        e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
        e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : button);
        switch (type) {
        case QEvent::GraphicsSceneMousePress: return kit->mousePressEvent(&e);
        case QEvent::GraphicsSceneMouseMove: return kit->mouseMoveEvent(&e);
        case QEvent::GraphicsSceneMouseRelease: return kit->mouseReleaseEvent(&e);
        default: return kit->mouseDoubleClickEvent(&e);
        }
    }
    bool press(QPointF p, Qt::MouseButton b = Qt::LeftButton) { return mouse(QEvent::GraphicsSceneMousePress, p, b); }
    bool move(QPointF p) { return mouse(QEvent::GraphicsSceneMouseMove, p); }
    bool release(QPointF p, Qt::MouseButton b = Qt::LeftButton) { return mouse(QEvent::GraphicsSceneMouseRelease, p, b); }
    // Press, two steps, release: what a user's drag gives.
    bool drag(QPointF from, QPointF to)
    {
        const bool pressed = press(from);
        move((from + to) / 2);
        move(to);
        return release(to) && pressed;
    }
    bool hover(QPointF p)
    {
        QGraphicsSceneHoverEvent e(QEvent::GraphicsSceneHoverMove);
        e.setPos(p);
        return kit->hoverMoveEvent(&e);
    }

    // The areas as "id:x1,y1|x2,y2", in list order.
    QStringList areas() const
    {
        QStringList out;
        for (const BCodeROIBase *s : kit->areas())
            out.append(s->roiUUID() + QLatin1Char(':') + s->toString());
        return out;
    }
    QRectF bounding(int i) const { return kit->areas().at(i)->attribute("bounding").toRectF(); }

    QObject owner;
    QGraphicsScene scene;
    KitItem *item = nullptr;
    BCodeROIKit *kit = nullptr;
};

} // namespace roikittest
