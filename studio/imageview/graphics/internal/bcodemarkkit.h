#pragma once

#include "studio_imageview_graphics_global.h"

// The result marks over the barcode image item: the decode results of a reader image
// ("dataStream" marks) and plain text marks ("string"), made through the mark registry and
// painted under the code areas. Keeps the user's choice of the result fields those marks draw,
// stored across runs as the "nodraw" text (settings group "MARKKIT").

#include "barcodeinfofields.h"
#include "vxmarkbase.h"

#include <QObject>
#include <QVector>

class QGraphicsItem;
class QPainter;
class QPointF;
class QRectF;

class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeMarkKit : public QObject
{
    Q_OBJECT
public:
    // item is repainted after changes; the item's constructor passes itself as both.
    BCodeMarkKit(QGraphicsItem *item, QObject *parent);
    // Marks still held are deleted with the kit.
    ~BCodeMarkKit() override;

    // Deletes every mark and repaints the item.
    void clearMarks();
    // Every mark in creation order, in item coordinates.
    void paint(QPainter *painter);
    // One more mark; rect is the item's bounding rectangle. A disabled description does nothing,
    // not even a repaint.
    void addMark(const QRectF &rect, const VXMarkInfo &info);
    // Replaces all marks by those of infos, key by key in ascending order; result marks get the
    // kit's fields. Always true.
    bool setMarks(const QRectF &rect, const VXMarkInfoMap &infos);
    // A left release at pos (item coordinates): the first result mark selects the code there.
    void onLeftRelease(const QPointF &pos);

    const QVector<VXMarkBase *> &marks() const { return m_marks; }
    BarcodeInfoFields infoFields() const { return m_fields; }
    // Takes a new choice: stores its "nodraw" text and hands it to every result mark. The
    // marks show it at the item's next repaint.
    void setInfoFields(const BarcodeInfoFields &fields);

public slots:
    // The image menu's "ID_SET_BARCODE_INFOFIELD": runs the field chooser for the reader the
    // live edit frame edits and, when accepted, takes its choice.
    void OnContextMenuClicked(QString actioinId);

private:
    // Makes, parses and appends the mark of one enabled description; false for an unknown type.
    bool makeMark(const QRectF &rect, const VXMarkInfo &info, bool passFields);
    void repaint();

    QVector<VXMarkBase *> m_marks;
    BarcodeInfoFields m_fields;
    QGraphicsItem *m_item = nullptr;
};
