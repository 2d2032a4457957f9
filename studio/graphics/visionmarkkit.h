#pragma once
#include "studio_graphics_global.h"

// The result marks over one vision image: reads a camera result into mark descriptions,
// makes the marks through the mark registry, keeps them by result id and paints those of the
// visible ids (all of them when none is chosen).

#include "vxmarkbase.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVector>

class VisionGraphicsItem;

class STUDIO_GRAPHICS_EXPORT VisionMarkKit : public QObject
{
    Q_OBJECT
public:
    // More elements than this in one result are refused.
    static constexpr int kMaxElements = 100000;

    explicit VisionMarkKit(VisionGraphicsItem *item, QObject *parent = nullptr);
    ~VisionMarkKit() override;

    // The descriptions of every position's elements, under the uuid of the node the position
    // names, else under the position's index.
    static void parseResultElements(const QByteArray &data, VXMarkInfoMap &out);
    // Replaces every mark with those of the descriptions; always true.
    bool addResultMarks(const QRectF &rect, const VXMarkInfoMap &marks);
    void clear();
    void paint(QPainter *painter);
    void setVisibleMarkIds(const QStringList &ids);
    QStringList visibleMarkIds() const { return m_visibleIds; }

    QMap<QString, QList<VXMarkBase *>> marks() const { return m_marks; }
    // Where the last paint put the marks' labels, in drawing order.
    QVector<QRectF> labelRects() const { return m_labelRects; }

private:
    void refresh();

    QStringList m_visibleIds;
    QMap<QString, QList<VXMarkBase *>> m_marks;
    VisionGraphicsItem *m_item;
    QRectF m_area; // the image the marks were made for
    QVector<QRectF> m_labelRects;
};
