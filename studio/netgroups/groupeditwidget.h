#pragma once
#include "studio_netgroups_global.h"

// The home page's group editor: readers that support network groups as a tree of groups
// (master and ordered slaves), edited with the buttons of the selected row and the group
// dialogs, and written to every changed reader over UDP when the user saves.

#include "netgroupattr.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>
#include <QVector>
#include <QWidget>

class GroupDeviceBtnsWidget;
class GroupNameBtnsWidget;
class NewNetworkGroupDlg;
class QPushButton;
class QTimer;

// The group tree's view: the selection follows the cursor while the left button is held.
class STUDIO_NETGROUPS_TEST_EXPORT CustomTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CustomTreeView(QWidget *parent = nullptr);

signals:
    void selectItem(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
    QModelIndex m_currentIndex;
};

class STUDIO_NETGROUPS_EXPORT groupEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit groupEditWidget(QWidget *parent = nullptr);
    ~groupEditWidget() override;

    void setDeviceList(QVector<NetGroupAttr> list) { m_deviceList = std::move(list); }
    const QVector<NetGroupAttr> &deviceList() const { return m_deviceList; }
    void refreshGroupTree();
    // Some online reader has an edit not yet taken by it.
    bool isChanged() const;
    static QIcon deviceIcon(NetGroupAttr record);
    QList<QMap<QString, QString>> deviceInfoList() const;

    // The save's resend interval and the polls after which it fails (100 ms, 100).
    void setSavePolling(int intervalMs, int maxPolls);
    bool isSaving() const { return m_saveTimer != nullptr; }

    CustomTreeView *treeView() const { return m_groupTreeView; }
    QStandardItemModel *treeModel() { return &m_groupTreeModel; }
    QWidget *selectedRowWidget() const { return m_selectedRowWidget; }
    const QVector<GroupNameBtnsWidget *> &groupRows() const { return m_groupNameWidgets; }
    const QVector<GroupDeviceBtnsWidget *> &deviceRows() const { return m_groupDeviceWidgets; }
    QPushButton *newGroupButton() const { return m_newGroupBtn; }
    QPushButton *saveButton() const { return m_groupSaveBtn; }

signals:
    void refreshUngroupDevList(QList<QMap<QString, QString>> list);

public slots:
    void saveNewGroup();
    void addDevToNetGroupSlot(QMap<QString, QString> mapDevInfos);

private slots:
    void showNewGroupDlg();
    void groupTreeViewClicked(QModelIndex index);
    void onClickGroupNameDelBtn();
    void onClickGroupNameRenameBtn();
    void onClickGroupAddDeviceBtn();
    void onClickGroupDevMasterBtn();
    void onClickGroupDevDelBtn();
    void onClickGroupDevEditAttrBtn();
    void onClickGroupDevUpBtn();
    void onClickGroupDevDownBtn();
    void deviceNetworkGroup(QString device_sn, QString device_mac, int result);
    void onTimeout();

private:
    void init();
    GroupNameBtnsWidget *addGroupRow(const QString &name, const QString &key, QStandardItem **item);
    GroupDeviceBtnsWidget *addDeviceRow(
        QStandardItem *groupItem, int number, const NetGroupAttr &record);
    void finishEdit();
    // A row's buttons are made and connected when it is first selected.
    void connectRowButtons(GroupNameBtnsWidget *w);
    void connectRowButtons(GroupDeviceBtnsWidget *w);
    void reselectDevice(const NetGroupAttr &device);
    GroupDeviceBtnsWidget *senderDeviceRow() const;
    void moveSenderRow(bool up);
    GroupNameBtnsWidget *senderGroupRow() const;
    void collectGroup(const QString &key, QStringList *texts);
    void sendAll();
    void endSave(bool success);

    NewNetworkGroupDlg *m_newGroupDlg = nullptr;
    QVector<NetGroupAttr> m_deviceList;
    QList<NetGroupAttr> m_savingList;
    QStandardItemModel m_groupTreeModel;
    QVector<GroupNameBtnsWidget *> m_groupNameWidgets;
    QVector<GroupDeviceBtnsWidget *> m_groupDeviceWidgets;
    QWidget *m_selectedRowWidget = nullptr;
    QTimer *m_saveTimer = nullptr;
    int m_saveTimeoutCount = 0;
    QStringList m_groupInfoList;
    int m_pollIntervalMs = 100;
    int m_maxPolls = 100;
    bool m_sendRefusalLogged = false;

    QPushButton *m_newGroupBtn = nullptr;
    QPushButton *m_groupSaveBtn = nullptr;
    CustomTreeView *m_groupTreeView = nullptr;
};
