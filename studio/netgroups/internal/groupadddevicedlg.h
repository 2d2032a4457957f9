/*
 * A widget keeps the records, the target group's name and key, and an item model for its tree
 * view; a dialog wraps it and closes with accept(). Edits stay in the widget's records until the
 * caller fetches them with deviceList().
 */
#pragma once
#include "studio_netgroups_global.h"

// Adds ungrouped readers to an existing group as slaves of its master. Works on a copy of
// the page's records, which the page takes back after OK.

#include "netgroupattr.h"
#include "wdialogex.h"

#include <QStandardItemModel>
#include <QVector>
#include <QWidget>

class QPushButton;
class QStandardItem;
class QTreeView;

class STUDIO_NETGROUPS_TEST_EXPORT GroupAddDeviceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GroupAddDeviceWidget(QWidget *parent = nullptr);

    void setDeviceList(const QVector<NetGroupAttr> &list) { m_devices = list; }
    // Returned by value: changing the result leaves the widget's records as they are.
    QVector<NetGroupAttr> deviceList() const { return m_devices; }
    void setGroupName(const QString &name) { m_targetGroupName = name; }
    void setGroupKey(const QString &key) { m_targetGroupKey = key; }
    void initDeviceTree();
    // Points at a member, so it is valid only while the widget lives and must not be deleted.
    QStandardItemModel *treeModel() { return &m_treeModel; }

signals:
    void comfirm();

private slots:
    void on_buttonBox_accepted();
    void treeItemChanged(QStandardItem *item);

private:
    QVector<NetGroupAttr> m_devices;
    QStandardItemModel m_treeModel;
    QString m_targetGroupName;
    QString m_targetGroupKey;
    QTreeView *m_ungroupDevTreeView;
    QPushButton *m_pushButton;
};

class STUDIO_NETGROUPS_TEST_EXPORT GroupAddDeviceDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit GroupAddDeviceDlg(QWidget *parent = nullptr);
    GroupAddDeviceWidget *widget() const { return m_widget; }

private slots:
    // Closes the dialog with the result Accepted, which tells the caller to fetch the records.
    void comfirmSlot() { accept(); }

private:
    GroupAddDeviceWidget *m_widget;
};
