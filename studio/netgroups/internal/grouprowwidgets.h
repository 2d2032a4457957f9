#pragma once
#include "studio_netgroups_global.h"

// The bars placed over the rows of the group tree: a group row shows the group's title, a
// device row the reader; each shows its buttons only while its row is selected. The tree
// connects the buttons; the page tells rows apart by object name ("groupItemWidget",
// "deviceItemWidget").

#include "netgroupattr.h"

#include <QWidget>

class QLabel;
class QPushButton;

class STUDIO_NETGROUPS_TEST_EXPORT GroupDeviceBtnsWidget : public QWidget
{
    Q_OBJECT
public:
    enum RowType { RowNone = 0, RowMaster = 1, RowSlave = 2, RowOffline = 3 };

    explicit GroupDeviceBtnsWidget(QWidget *parent = nullptr);

    void setDevice(int index, const NetGroupAttr &record);
    void setSelected(bool selected);
    void setFirst(bool first) { m_first = first; }
    void setLast(bool last) { m_last = last; }
    void setMovable(bool movable) { m_movable = movable; }
    bool isMovable() const { return m_movable; }
    NetGroupAttr getNetGroupAttr() const { return m_record; }
    int rowType() const { return m_rowType; }
    int index() const { return m_index; }
    QLabel *textLabel() const { return m_textLabel; }

    // The buttons are made when first asked for (the row is selected): a tree of hundreds of
    // rows builds in a fraction of the time.
    QPushButton *removeButton() { return buttons(), m_removeButton; }
    QPushButton *setMasterButton() { return buttons(), m_setMasterButton; }
    QPushButton *editPropertyButton() { return buttons(), m_editPropertyButton; }
    QPushButton *moveUpButton() { return buttons(), m_moveUpButton; }
    QPushButton *moveDownButton() { return buttons(), m_moveDownButton; }

private:
    bool buttons();

    QLabel *m_textLabel = nullptr;
    QLabel *m_iconLabel = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_setMasterButton = nullptr;
    QPushButton *m_editPropertyButton = nullptr;
    QPushButton *m_moveUpButton = nullptr;
    QPushButton *m_moveDownButton = nullptr;
    int m_index = 0;
    NetGroupAttr m_record;
    int m_rowType = RowNone;
    bool m_first = false;
    bool m_last = false;
    bool m_movable = true;
};

class STUDIO_NETGROUPS_TEST_EXPORT GroupNameBtnsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GroupNameBtnsWidget(QWidget *parent = nullptr);

    void setGroupName(const QString &name) { m_groupName = name; }
    QString getGroupName() const { return m_groupName; }
    void setGroupKey(const QString &key) { m_groupKey = key; }
    QString getGroupKey() const { return m_groupKey; }
    // "\n<name>(<count>)\n" with the stored name.
    void setTitle(const QString &name, int count);
    void setSelected(bool selected);
    QLabel *titleLabel() const { return m_titleLabel; }

    // Made when first asked for, as a device row's.
    QPushButton *removeButton() { return buttons(), m_removeButton; }
    QPushButton *renameButton() { return buttons(), m_renameButton; }
    QPushButton *addDeviceButton() { return buttons(), m_addDeviceButton; }
    // Add device offered (some reader is ungrouped); kept until the buttons exist.
    void setAddDeviceEnabled(bool enabled);

private:
    bool buttons();
    bool m_addDeviceEnabled = true;

    QPushButton *m_removeButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_addDeviceButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_groupName;
    QString m_groupKey;
};
