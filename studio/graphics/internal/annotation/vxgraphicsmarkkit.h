#pragma once
#include "studio_graphics_global.h"
#include "vxmarkbase.h"

#include <QObject>
#include <QRectF>
#include <QVector>

class QGraphicsItem;
class QPainter;

// The mark description as the annotation view takes it (name = id, isMark = valid).
using MarkRecord = VXMarkInfo;

// The result marks over an annotation picture, made by type name through the training mark
// registry and painted after the shapes. Each group's "result" record gives its marks' state.
class STUDIO_GRAPHICS_TEST_EXPORT VXGraphicsMarkKit : public QObject
{
    Q_OBJECT
public:
    VXGraphicsMarkKit(QGraphicsItem *item, QObject *parent = nullptr);
    ~VXGraphicsMarkKit() override;

    void clear();
    bool setMarks(const QRectF &rect, const QMap<QString, QVector<MarkRecord>> &payload);
    void paint(QPainter *painter);
    const QVector<VXMarkBase *> &marks() const { return m_marks; }
    quint64 generation() const { return m_generation; }

private:
    QVector<VXMarkBase *> m_marks;
    QGraphicsItem *m_item = nullptr;
    quint64 m_generation = 0;
};
