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

class STUDIO_NETGROUPS_EXPORT GroupDeviceBtnsWidget : public QWidget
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
    NetGroupAttr getNetGroupAttr() const { return m_record; }
    int rowType() const { return m_rowType; }
    int index() const { return m_index; }
    QLabel *textLabel() const { return m_textLabel; }

    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *setMasterButton() const { return m_setMasterButton; }
    QPushButton *editPropertyButton() const { return m_editPropertyButton; }
    QPushButton *moveUpButton() const { return m_moveUpButton; }
    QPushButton *moveDownButton() const { return m_moveDownButton; }

private:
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

class STUDIO_NETGROUPS_EXPORT GroupNameBtnsWidget : public QWidget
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

    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *renameButton() const { return m_renameButton; }
    QPushButton *addDeviceButton() const { return m_addDeviceButton; }

private:
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_addDeviceButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_groupName;
    QString m_groupKey;
};
