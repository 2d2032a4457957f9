#pragma once

// What the ROI store and annotation import tests share: a count of live Qt objects (the
// shapes are QObjects, so a store that leaks or frees too much shows in it), shapes made by
// the real classes, and a project with images in the image list.

#include "trainingtest.h"

#include "trainimagelist.h"
#include "trainroistore.h"
#include "vxgraphicsroicircle.h"
#include "vxgraphicsroikit.h"
#include "vxgraphicsroipolygon.h"
#include "vxgraphicsroirect.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>

#include <atomic>

// Qt's own hook table (qhooks_p.h): slots 3 and 4 are called as each QObject is made and goes.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace roistoretest {

inline std::atomic<long> &liveCount()
{
    static std::atomic<long> n{0};
    return n;
}

// Counts the QObjects made and destroyed while it exists.
class LiveObjects
{
public:
    LiveObjects()
    {
        m_add = qtHookData[3];
        m_remove = qtHookData[4];
        qtHookData[3] = reinterpret_cast<quintptr>(&added);
        qtHookData[4] = reinterpret_cast<quintptr>(&removed);
        liveCount() = 0;
    }
    ~LiveObjects()
    {
        qtHookData[3] = m_add;
        qtHookData[4] = m_remove;
    }
    // Made minus destroyed since the count began.
    long live() const { return liveCount(); }

private:
    static void added(QObject *) { ++liveCount(); }
    static void removed(QObject *) { --liveCount(); }
    quintptr m_add = 0;
    quintptr m_remove = 0;
};

inline VXGraphicsROIBase *rect(double x, double y, double w, double h, const QString &text = QString())
{
    auto *r = new VXGraphicsROIRect(nullptr);
    r->setPoints(QPolygonF(QVector<QPointF>{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}));
    r->setROIText(text);
    return r;
}

inline VXGraphicsROIBase *polygon(const QVector<QPointF> &points, const QString &text = QString())
{
    auto *p = new VXGraphicsROIPolygon(nullptr);
    p->setPoints(QPolygonF(points));
    p->setROIText(text);
    return p;
}

// A shape of a kind the file has no name for (the ROI kit's sector code).
class Sector : public VXGraphicsROIRect
{
public:
    int typeCode() const override { return 3; }
};

inline void releaseAll(VXRoiHistory &history) { VXGraphicsROIKit::releaseHistory(history); }

// A one-node step of the store's keys.
inline TrainRoiSnapshot step(const QList<VXGraphicsROIBase *> &shapes,
                             const QString &node = QStringLiteral("OBJECT_DETECTION"))
{
    TrainRoiSnapshot s;
    s[QStringLiteral("ROI")][node] = shapes;
    return s;
}

// Every shape's full state, to compare copies with their originals.
inline QJsonArray states(const TrainRoiSnapshot &s)
{
    QJsonArray out;
    for (const auto &nodes : s)
        for (const auto &list : nodes)
            for (const VXGraphicsROIBase *shape : list)
                out.append(QJsonObject{{"code", shape->typeCode()}, {"state", shape->toJson()}});
    return out;
}

// The image's record in the image list, with its fresh uuid.
inline TrainImageInfo addImage(const QString &path)
{
    TrainImageInfo info;
    info.imageFilePathName = path;
    info.imageFilePath = QFileInfo(path).absolutePath();
    info.imageFileName = QFileInfo(path).fileName();
    TrainImageList::instance()->addImage(info);
    return info;
}

inline QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(coretest::readFile(path)).object();
}

// Mouse events on a view's viewport at picture pixels of an item.
struct Mouse
{
    QGraphicsView *view;
    QGraphicsItem *item;

    void send(QEvent::Type type, const QPointF &pixel, Qt::MouseButtons buttons) const
    {
        const QPoint p = view->mapFromScene(item->mapToScene(pixel));
        QMouseEvent e(type, p, view->viewport()->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void drag(const QPointF &from, const QPointF &to) const
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

} // namespace roistoretest
