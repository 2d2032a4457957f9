#pragma once

#include "studio_imageview_graphics_global.h"

// The area-editing layer of the barcode image item: the reader's code areas as shapes over the
// image, drawn, moved, resized, deleted and reordered with the mouse, a whole-image default
// area for the multi-area tool, the area context menu with its grid and decode-image entries,
// and one roiChanged after every change the user makes. It never talks to the reader: the
// image view chooses the tool, loads the reader's areas and reads them back with roiInfos.
//
// Everything is in item coordinates of the image item (image pixels, (0, 0) the top-left
// pixel). The item forwards its mouse events (unless Ctrl is held), hover, context menu and
// paint; the mouse handlers answer whether they consumed the event.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVariant>

class BCodeROIBase;
class QGraphicsItem;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QMenu;
class QPainter;
class VXDeviceCommand;

class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeROIKit : public QObject
{
    Q_OBJECT
public:
    // The item is the graphics item edited and repainted; its bounding rectangle is the image.
    BCodeROIKit(QGraphicsItem *item, QObject *parent);
    ~BCodeROIKit() override;

    // {"toolId": "1" one area in percent | "3" several areas | "5"/"6" one area in pixels,
    //  "roiShape": "rect" | "point", "maxCount": n (0 or less no limit), "enable": 1}.
    // False, and the tool closed, without a tool id or a shape. The areas stay.
    bool setRoiTool(const QVariant &info);
    // Deletes every area and closes the tool.
    void clearROIs();
    // Replaces the areas by those of a code-area string; an invalid value leaves none. False
    // when the text does not read. Sends nothing.
    bool setROIs(const QVariant &codeAreas);
    // Tool "1": QRect in percent of the image, snapped to the border within 1 %; "3": the
    // code-area string of the areas; "5"/"6": the area's QRect in pixels; otherwise invalid.
    QVariant roiInfos() const;
    void setDeviceCommand(QPointer<VXDeviceCommand> command);
    // False hides the areas and blocks editing.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // The Delete key at an item position (tool "3" only) and Shift+Delete.
    void removeROIAt(const QPointF &pos);
    void removeAllROIs();

    bool mousePressEvent(QGraphicsSceneMouseEvent *event);
    bool mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    bool mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    bool mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event);
    // Repaints the item itself while the tool is open; always false.
    bool hoverMoveEvent(QGraphicsSceneHoverEvent *event);
    // After the result marks, so the areas lie on top.
    void paint(QPainter *painter);

    // Builds the area menu for the item position and runs it at the screen position; true.
    bool contextMenuEvent(QGraphicsSceneContextMenuEvent *event);
    // The menu for a right click at an item position, without running it (the caller owns it).
    // Its actions are named by their ids and carry out their entries when triggered.
    QMenu *createContextMenu(const QPointF &pos);
    // Replaces the areas by a grid (the multi-area dialog's settings) over an image of that size.
    void addGridAreas(const QVariantMap &settings, const QSize &imageSize);

    static QString toCodeAreaString(const QStringList &entries, int count);
    static bool fromCodeAreaString(const QString &text, QStringList &entries);

    // A complete shape from an entry "id#type#geometry", owned by the kit, or null.
    BCodeROIBase *createShapeFromEntry(const QString &entry);
    // Tool "3" with no areas: the whole image becomes area "0".
    void ensureDefaultArea();
    QPointF clampToImage(const QPointF &pos) const;

    QString toolId() const { return m_toolId; }
    QString roiShape() const { return m_roiShape; }
    int maxCount() const { return m_maxCount; }
    bool isEnabled() const { return m_enabled; }
    bool isOrderMode() const { return m_orderMode; }
    int nextOrder() const { return m_nextOrder; }
    bool hasDecodeMenu() const { return m_decodeMenu; }
    const QList<BCodeROIBase *> &areas() const { return m_areas; }
    BCodeROIBase *activeShape() const { return m_active; }
    BCodeROIBase *hoveredShape() const { return m_hovered; }
    QPointer<VXDeviceCommand> deviceCommand() const { return m_deviceCommand; }

signals:
    // After each change the user makes; infos is always empty: read roiInfos.
    void roiChanged(QString toolId, QVariant infos);
    void contextMenuClicked(QString actioinId);
    void decodeImage(QStringList fileList);

protected slots:
    void OnMenuActionTriggered(bool checked);
    void OnMenuActionTriggered();

private:
    bool gateOpen() const;
    void closeTool();
    void repaint();
    void setItemCursor(int hit);
    QSize imageSize() const;
    BCodeROIBase *createShape(int typeCode);
    BCodeROIBase *topmostAt(const QPointF &pos, bool deletable) const;
    void destroyShape(BCodeROIBase *shape);
    void deleteShapes();
    void deleteAreas();
    bool addShape(BCodeROIBase *shape);
    bool isDefaultArea(BCodeROIBase *shape) const;
    void dropDefaultArea();
    void moveInOrder(const QPointF &pos);
    QSize readerImageSize(const QSize &fallback) const;
    void runMultiAreaDialog();
    void chooseDecodeFile();
    void chooseDecodeFolder();

    QString m_toolId;
    QString m_roiShape;
    int m_maxCount = 0;
    bool m_enabled = false;
    bool m_orderMode = false;
    int m_nextOrder = 0;
    bool m_leftPressed = false;
    QPointF m_pressPos;
    int m_activeHit = -100;
    int m_newShapeType = 0;
    BCodeROIBase *m_active = nullptr;
    BCodeROIBase *m_removeTarget = nullptr;
    BCodeROIBase *m_hovered = nullptr;
    QList<BCodeROIBase *> m_areas;
    QGraphicsItem *m_item = nullptr;
    bool m_editable = true;
    bool m_decodeMenu = false;
    QPointer<VXDeviceCommand> m_deviceCommand;
};
