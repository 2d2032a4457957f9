#pragma once
#include "studio_graphics_global.h"
#include "vxroisnapshot.h"

#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QStringList>
#include <QVariantMap>

class QGraphicsItem;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QPainter;
class VXGraphicsROIBase;

// The editor behind the annotation picture: owns the shapes of the picture, creates them with
// the mouse, picks, selects, drags and deletes them, paints them, keeps the label list in step
// through signals and records an undo snapshot after every edit. The picture's shapes and
// history go to the annotation store and come back from it, always as clones.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIKit : public QObject
{
    Q_OBJECT
public:
    // Snapshots kept: the current one and 50 steps back.
    static constexpr int MaxHistory = 51;

    VXGraphicsROIKit(QGraphicsItem *item, QObject *parent = nullptr);
    ~VXGraphicsROIKit() override;

    bool setNode(const QString &id);
    void setImagePath(const QString &path) { m_imagePath = path; }
    void setPixmap(const QPixmap &pixmap) { m_pixmap = pixmap; }
    void setMultiSelect(bool on) { m_multiSelect = on; }
    int currentShapeType() const { return m_createType; }
    void resetEditState();
    bool setROIAttributes(const QVariant &attrs);

    static int shapeTypeCode(const QString &name);
    VXGraphicsROIBase *createShape(int code);
    // A copy of the shape's whole state, without a parent; null for a type without class.
    static VXGraphicsROIBase *cloneROI(const VXGraphicsROIBase *shape);
    // Parentless clones of a whole history, and their release: what an annotation store keeps.
    static VXRoiHistory cloneHistory(const VXRoiHistory &history);
    // Gives the shapes of to the state of those of from, in place, when both hold the same
    // steps, keys and shape types in the same order; otherwise false and to untouched.
    static bool assignHistory(VXRoiHistory &to, const VXRoiHistory &from);
    static void releaseHistory(VXRoiHistory &history);

    bool mousePressEvent(QGraphicsSceneMouseEvent *e);
    bool mouseMoveEvent(QGraphicsSceneMouseEvent *e);
    bool mouseReleaseEvent(QGraphicsSceneMouseEvent *e);
    bool mouseDoubleClickEvent(QGraphicsSceneMouseEvent *e);
    bool hoverMoveEvent(QGraphicsSceneHoverEvent *e);
    bool contextMenuEvent(QGraphicsSceneContextMenuEvent *e);
    void paint(QPainter *painter);
    // The two layers of paint: every listed shape with its label but the one under the mouse,
    // then that one on top. A drag of one shape changes only the second.
    void paintShapes(QPainter *painter);
    void paintActive(QPainter *painter);
    // Moves on with every change of what paintShapes draws (hovering and dragging one shape
    // do not change it).
    quint64 generation() const { return m_generation; }

    bool addROI(VXGraphicsROIBase *shape);
    void removeROI(const QString &uuid);
    void deleteSelectedROIs();
    void selectROI(const QString &uuid);
    void clearROIs();
    int shapeCount() const;
    void takeSnapshot();
    void restoreSnapshot();
    void resetShapeSizes();
    void scaleShapeSizes(double factor);
    QPointF clampToItem(const QPointF &p) const;
    void setCursorForHit(int hit);

    void loadImageROIs(const QString &imagePath);
    void saveImageROIs(const QString &imagePath);
    void copySelectedROIs();

    // Read access for the view's owner and the tests.
    QString nodeId() const { return m_nodeId; }
    QString roiType() const { return m_roiType; }
    QString roiShape() const { return m_roiShape; }
    QString changedId() const { return m_changedId; }
    int maxCount() const { return m_maxCount; }
    const VXRoiSnapshot &rois() const { return m_rois; }
    QList<VXGraphicsROIBase *> currentROIs() const;
    const VXRoiHistory &history() const { return m_history; }
    int historyIndex() const { return m_historyIndex; }
    VXGraphicsROIBase *activeROI() const { return m_activeROI; }
    VXGraphicsROIBase *findROI(const QString &uuid) const;

public slots:
    void OnMenuActionTriggered(bool checked = false);
    void OnMenuAddActionTriggered(bool checked = false);
    void forwardOper();
    void backwardOper();
    void cleanAllROI();
    void setROIGraphicsText(const QString &uuid, const QString &text);

signals:
    void roiChanged(QString nodeId, QString changedId);
    void showMarkIcon(bool isShow);
    void addImageROILabel(QString uuid);
    void addImageROILabels(QStringList roiTextList, QStringList uuidList);
    void removeImageROILabel(QString uuid);
    void removeImageROILabels(QStringList uuidList);
    void forwardROILabel();
    void backwardROILabel();
    void cleanAllROILabel();
    void scrollToROILabel(QString uuid);
    void scrollToROILabels(QStringList uuidList);
    void showOCRTemplet(QString uuid);

private:
    QList<VXGraphicsROIBase *> &currentList();
    QList<VXGraphicsROIBase *> selectedShapes();
    void update();
    void dropActive();
    void complete();
    // Shows the mark icon by the count; the label signal only when the count moved.
    template<typename Signal> void countedEdit(Signal signal);
    static void deleteSnapshot(VXRoiSnapshot &snapshot);
    // Clones of every shape; live ones get the kit as parent, history ones stay parentless and
    // are deleted by the kit.
    VXRoiSnapshot cloneSnapshot(const VXRoiSnapshot &from, bool live);
    // The OCR crop of a rectangle, or an empty rect when it leaves the picture.
    bool ocrCrop(const VXGraphicsROIBase *shape, QRect *crop) const;

    QString m_nodeId;
    QString m_changedId;
    QString m_roiType;
    QString m_roiShape;
    QString m_roiText;
    int m_maxCount = 0;
    bool m_roiMutex = true;
    QVariantMap m_inheritROIs;
    QStringList m_roiSelected;
    bool m_inheritVisible = false;
    bool m_pressed = false;
    QPointF m_pressPos;
    int m_activeHit = -100;
    int m_createType = 0;
    VXGraphicsROIBase *m_activeROI = nullptr;
    VXGraphicsROIBase *m_menuROI = nullptr;
    VXRoiSnapshot m_rois;
    VXRoiHistory m_history;
    int m_historyIndex = -1;
    int m_lastCount = 0;
    bool m_multiSelect = false;
    QPointF m_groupPos;
    QPointF m_groupLastPos;
    bool m_dragged = false;
    QString m_evicted;
    quint64 m_generation = 0;
    QGraphicsItem *m_item = nullptr;
    QPixmap m_pixmap;
    QString m_imagePath;
};
