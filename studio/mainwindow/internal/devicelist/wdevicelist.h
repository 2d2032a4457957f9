/*
 * Keeps devices in a tree of groups: the list holds the groups, each group holds its rows, its
 * child groups and a pointer to its parent, and a title widget holds the expanded flag and the
 * count. updateDevice() is the way in for a device's information map, which a group files through
 * addDevice(). Clicks, alias edits and blink requests are declared under the same signal names on
 * the group and on the list, so the owner of the list needs to connect to the list alone. The list
 * remembers its selection as ids and the group keeps row pointers, so the two have to be kept in
 * step when rows go.
 */
#pragma once

#include "studio_mainwindow_global.h"

// The grouped device list of the home page: collapsible groups with a title row and a count,
// one item per device, the selection and the search filter.

#include "vxdevicekittypes.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QVector>
#include <QPair>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class WBaseDeviceListItem;
class WDeviceListItem;

class STUDIO_MAINWINDOW_TEST_EXPORT WDeviceGroupTitle : public QWidget
{
    Q_OBJECT
public:
    explicit WDeviceGroupTitle(const QString &title, QWidget *parent = nullptr);
    void setTitle(const QString &text);
    void setCount(int count);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *countLabel() const { return m_count; }

protected:
    void paintEvent(QPaintEvent *e) override;
    // An empty body leaves the event accepted, so a right click on the title goes no further; the
    // QWidget default would ignore it and pass it to the parent.
    void contextMenuEvent(QContextMenuEvent *) override {}

private:
    QLabel *m_arrow = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    bool m_expanded = false;
};

class STUDIO_MAINWINDOW_TEST_EXPORT WDeviceGroupItem : public QLabel
{
    Q_OBJECT
public:
    WDeviceGroupItem(const QString &groupId, const QString &title, WDeviceGroupItem *parentGroup,
                     QWidget *parent = nullptr);
    ~WDeviceGroupItem() override;

    int level() const { return m_level; }
    WDeviceGroupItem *parentGroup() const { return m_parentGroup; }
    // Returned by value, so a loop over it is undisturbed when the group changes. items() hands
    // out the live list instead: copy that before a loop that adds or removes rows.
    QList<WDeviceGroupItem *> childGroups() const { return m_children; }
    // Only appends the pointer. The child's own parent link and level are not touched, so the
    // child must be constructed with this group as its parentGroup, and adding it twice lists it
    // twice.
    void addChildGroup(WDeviceGroupItem *child) { m_children.append(child); }
    const QList<WBaseDeviceListItem *> &items() const { return m_items; }
    WDeviceGroupTitle *title() const { return m_title; }
    // Stores the number for this group only; rows carry a mode of their own and are not told here.
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }

    WBaseDeviceListItem *findItem(const QString &deviceId, bool deep) const;
    // A placeholder (a master's slave not heard from, without a product name) is filed
    // without the catalogue check: its master passed it.
    bool addDevice(const QString &deviceId, const VXDeviceInfoMap &infos, bool placeholder = false);
    void insertItem(WBaseDeviceListItem *item);
    bool removeItem(const QString &deviceId);
    void clear();
    int deviceCount() const;
    void setExpanded(bool expanded);
    // Reads the flag from the title, the one place it is kept, so m_title must exist before this
    // is called.
    bool isExpanded() const { return m_title->isExpanded(); }
    void clearSelection();
    QString selectFirst(VXDeviceInfoMap &infos);
    // Takes a serial number, whereas the editAlias signal carries a device id; the two are not
    // interchangeable.
    void updateAlias(const QString &serialNumber, const QString &alias);
    void updateCounts();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void titleClicked(QString group_id);
    void deviceClicked(QString group_id, QString device_id);
    void deviceDClicked(QString group_id, QString device_id);
    void addDevToNetGroup(QMap<QString, QString> mapDevInfos);
    void editAlias(QString device_id);
    void deviceBlink(QString device_id, QMap<QString, QString> device_infos);

public slots:
    // Row heights differ by item type through the virtual itemHeight(), so the height cannot be
    // taken as a row count times a constant.
    void recalculateHeight();

private:
    void takeOut(WBaseDeviceListItem *item);
    void afterChange();

    WDeviceGroupTitle *m_title = nullptr;
    QVBoxLayout *m_column = nullptr;
    // Runs parallel to m_ipKeys. If the row at index 2 were removed from this list alone, the row
    // that moves from 3 to 2 would be read with the removed row's key.
    QList<WBaseDeviceListItem *> m_items;
    QList<WDeviceGroupItem *> m_children;
    WDeviceGroupItem *m_parentGroup = nullptr;
    // A plain pointer that Qt does not clear, so it must be reset before the row it names is
    // deleted.
    WDeviceListItem *m_lastClicked = nullptr;
    // The address sort key of each item, at the item's index: a scan for an insert place
    // reads them in order instead of looking each item up.
    QVector<qint64> m_ipKeys;
    QHash<QString, WBaseDeviceListItem *> m_rowIndex;
    QList<WBaseDeviceListItem *> m_boxes;
    int m_mode = 0;
    int m_level = 0;
};

class STUDIO_MAINWINDOW_TEST_EXPORT WDeviceList : public QWidget
{
    Q_OBJECT
public:
    // The id of the group of devices in no group of the user's.
    static QString ungroupId() { return QStringLiteral("ID_DEVICEGROUP_UNGROUP"); }
    explicit WDeviceList(QWidget *parent = nullptr);
    ~WDeviceList() override;

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    bool addGroup(const QString &groupId, const QString &title, const QString &parentGroupId,
                  bool expanded);
    WDeviceGroupItem *findGroup(const QString &groupId) const;
    bool removeGroup(const QString &groupId);
    // A reference to the live list; addGroup() and removeGroup() must not run while a caller
    // iterates over it.
    const QList<WDeviceGroupItem *> &groups() const { return m_groups; }
    // direct: filed as given into an existing group (the catalogue's virtual devices).
    bool updateDevice(const QString &groupId, const QString &deviceId, const VXDeviceInfoMap &infos,
                      bool direct);
    // The device id comes first here and in deviceInfos(), but the group id comes first in
    // updateDevice() and in the click signals. All are QStrings, so swapped arguments still
    // compile.
    bool removeDevice(const QString &deviceId, const QString &groupId = QString());
    bool deviceInfos(const QString &deviceId, VXDeviceInfoMap &infos,
                     const QString &groupId = QString()) const;
    bool allDeviceInfos(QList<VXDeviceInfoMap> &infos) const;
    QPair<QString, QString> currentDevice() const;
    QString selectFirstDevice(VXDeviceInfoMap &infos, bool includeVirtual);
    bool reselectCurrent();
    void setFilter(const QString &text);
    void updateAlias(const QString &serialNumber, const QString &alias);
    void clear();
    void clearDiscoveredDevices();

    // The same hint however many rows are listed, so a growing list does not ask the surrounding
    // layout for more room.
    QSize sizeHint() const override { return {180, 180}; }
    QWidget *contentWidget() const { return m_content; }
    static bool isVirtualGroup(const QString &groupId);

signals:
    void deviceClicked(QString group_id, QString device_id);
    void deviceDClicked(QString group_id, QString device_id);
    void addDevToNetGroup(QMap<QString, QString> mapDevInfos);
    void deviceListChanged();
    void editAlias(QString device_id);
    void deviceBlink(QString device_id, QMap<QString, QString> device_infos);

protected slots:
    void OnGroupTitleClicked(QString group_id);
    void OnDeviceClicked(QString group_id, QString device_id);
    void OnDeviceDClicked(QString group_id, QString device_id);

protected:
    // Accepts the press and does nothing, which keeps clicks that no child handled from reaching
    // the parent widget.
    void mousePressEvent(QMouseEvent *) override {}
    void contextMenuEvent(QContextMenuEvent *) override {}

private:
    // master is a non-const reference, so the caller's map may come back changed.
    void fileSlavePlaceholders(WDeviceGroupItem *target, VXDeviceInfoMap &master);
    static bool isPlaceholder(WBaseDeviceListItem *item);
    static bool hasDeviceWithMac(const WDeviceGroupItem *group, const QString &mac);

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<WDeviceGroupItem *> m_groups;
    int m_mode = 0;
    // Ids rather than pointers, so the remembered selection outlives the row widget and can be
    // looked up again by reselectCurrent().
    QString m_selectedGroup;
    QString m_selectedDevice;
};
