#pragma once
#include "studio_netgroups_global.h"

// Makes a new group of ungrouped readers: name, ticked readers, the master among them and
// its attributes. Works on a copy of the page's records, which the page takes back after OK.

#include "netgroupattr.h"
#include "wdialogex.h"

#include <QStandardItemModel>
#include <QVector>
#include <QWidget>

class ComboBoxEx;
class GroupEditAttrDlg;
class LineEditEx;
class QLabel;
class QPushButton;
class QStandardItem;
class QTreeView;

class STUDIO_NETGROUPS_TEST_EXPORT NewNetworkGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NewNetworkGroupWidget(QWidget *parent = nullptr);
    ~NewNetworkGroupWidget() override;

    void setDeviceList(const QVector<NetGroupAttr> &list) { m_devices = list; }
    QVector<NetGroupAttr> deviceList() const { return m_devices; }
    void initDeviceTree();
    void updateMasterList();
    QStandardItemModel *treeModel() { return &m_treeModel; }
    GroupEditAttrDlg *attrDialog() const { return m_attrDlg; }
    int masterIndex() const { return m_masterIndex; }

    // Numeric address order; a missing or unreadable part orders nothing.
    static bool compareIpAddress(const NetGroupAttr &a, const NetGroupAttr &b);

signals:
    void comfirm();

private slots:
    void btnOKSlot();
    void btnAttrEdit();
    void treeItemChanged(QStandardItem *item);
    void masterDeviceComboBoxChanged(int index);

private:
    void loadMaster(int index);

    QVector<NetGroupAttr> m_devices;
    QStandardItemModel m_treeModel;
    QString m_newGroupName;
    QVector<NetGroupAttr> m_masterCandidates;
    GroupEditAttrDlg *m_attrDlg = nullptr;
    int m_masterIndex = -1;

    QLabel *m_groupNameLabel;
    LineEditEx *m_groupNameLineEdit;
    QTreeView *m_groupDevTreeView;
    QLabel *m_masterDeviceLabel;
    ComboBoxEx *m_masterDeviceComboBox;
    QPushButton *m_attrBtn;
    QPushButton *m_okBtn;
};

class STUDIO_NETGROUPS_TEST_EXPORT NewNetworkGroupDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit NewNetworkGroupDlg(QWidget *parent = nullptr);
    NewNetworkGroupWidget *widget() const { return m_widget; }

private slots:
    void comfirmSlot() { accept(); }

private:
    NewNetworkGroupWidget *m_widget;
};
