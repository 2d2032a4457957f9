#pragma once
#include "studio_graphics_global.h"

// The regions of interest of every tool node of one workflow, by ROI type ("ROI", "SOI",
// "TOI") and node id: drawn and edited for the node being edited, painted over the vision
// image, and read from and written to the workflow's ROIs XML.

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include "visionroibase.h"
#include "visionroipaintcache.h"
#include <QStringList>
#include <QVariant>

class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QPainter;
class VisionGraphicsItem;
class VisionROIBase;

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIKit : public QObject
{
    Q_OBJECT
public:
    // More entries than this for one node of one type are refused.
    static constexpr int kMaxEntriesPerNode = 10000;

    using ShapeList = QList<VisionROIBase *>;
    using NodeMap = QMap<QString, ShapeList>;

    explicit VisionROIKit(VisionGraphicsItem *item, QObject *parent = nullptr);
    ~VisionROIKit() override;

    // Type code of a shape type name; 0 for names without a shape of their own.
    static int shapeTypeCode(const QString &name);
    // A new, incomplete shape of that code with an id no shape of the kit has; null for
    // codes without a shape.
    VisionROIBase *createShape(int code);

    bool setNode(const QString &nodeId);
    bool setROIAttributes(const QVariant &attributes);
    bool loadROIs(const QString &groupId, const QVariant &xml);
    bool roisXml(QString &out) const;
    bool roiInfo(const QString &nodeId, QMap<QString, QString> &info) const;
    bool restoreNodeState(const QString &nodeId);
    bool removeNodeROIs(const QString &nodeId, const QString &roiType);
    void removeNodesExcept(const QStringList &nodeIds);
    void resetEditState();
    void clearAll();
    void paint(QPainter *painter);

    bool hoverMove(QGraphicsSceneHoverEvent *event);
    bool mousePress(QGraphicsSceneMouseEvent *event);
    bool mouseMove(QGraphicsSceneMouseEvent *event);
    bool mouseRelease(QGraphicsSceneMouseEvent *event);
    bool mouseDoubleClick(QGraphicsSceneMouseEvent *event);
    bool contextMenu(QGraphicsSceneContextMenuEvent *event);

    // The entries of a node's complete shapes of one type, joined by ";".
    QString nodeText(const QString &roiType, const QString &nodeId) const;
    ShapeList shapes(const QString &roiType, const QString &nodeId) const;
    QString groupId() const { return m_groupId; }
    QString currentNode() const { return m_nodeId; }
    QString roiType() const { return m_roiType; }
    QString roiShape() const { return m_roiShape; }
    int armedCode() const { return m_armed; }
    int maxCount() const { return m_maxCount; }
    bool mutex() const { return m_mutex; }
    VisionROIBase *activeShape() const { return m_active; }
    VisionROIBase *hoveredShape() const { return m_hovered; }
    QStringList roiTypes() const { return m_rois.keys(); }

signals:
    void roiChanged(QString nodeId, QString changedId);
    void msgNotified(int type, QVariant message);

public slots:
    void OnMenuActionTriggered(bool checked = false);

private:
    bool editable() const;
    QPointF clamped(const QPointF &pos) const;
    void setItemCursor(int hitCode);
    void refresh();
    void destroyShape(VisionROIBase *shape);
    void destroyActive();
    bool addShape(VisionROIBase *shape);
    // The shapes of one type's entry text; repeated ids get fresh ones.
    ShapeList readEntries(const QString &roiType, const QStringList &entries);
    VisionROIBase *readEntry(const QString &roiType, const QString &entry);
    bool idTaken(const QString &id) const;
    QString freshId() const;

    VisionGraphicsItem *m_item;
    QString m_groupId;
    QString m_nodeId;
    QMap<QString, NodeMap> m_rois;
    QMap<QString, QString> m_snapshot;
    QString m_changedId;
    QString m_roiType;
    QString m_roiShape;
    QString m_roiText;
    int m_maxCount = 0;
    bool m_mutex = true;
    QVariantMap m_shapeAttrs;
    QVariantMap m_inherit;
    QStringList m_selected;
    bool m_inheritVisible = false;
    bool m_pressed = false;
    QPointF m_pressPos;
    int m_hitCode = -100;
    int m_armed = 0;
    QPointer<VisionROIBase> m_active;
    QPointer<VisionROIBase> m_hovered;
    QPointer<VisionROIBase> m_menuTarget;
    VisionROIPaintCache m_paintCache;
};
