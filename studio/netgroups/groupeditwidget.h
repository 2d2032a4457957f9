#pragma once
#include "studio_netgroups_global.h"

// The home page's network-group editor, so far as the page uses it: it holds one record per
// device, and a device added to a group is an unsaved change until the groups are saved.

#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;

class STUDIO_NETGROUPS_EXPORT NetGroupAttr
{
public:
    NetGroupAttr() = default;
    explicit NetGroupAttr(const QMap<QString, QString> &device_info);

    QString serialNumber;
    QString macAddress;
    QString ipAddress;
    QString groupName;
    bool groupEnabled = false;
    int role = 0;
    QMap<QString, QString> info;
};

class STUDIO_NETGROUPS_EXPORT groupEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit groupEditWidget(QWidget *parent = nullptr);

    void setDeviceList(const QVector<NetGroupAttr> &list);
    const QVector<NetGroupAttr> &deviceList() const { return m_records; }
    void refreshGroupTree();
    bool isChanged() const { return m_changed; }

public slots:
    void saveNewGroup();
    void addDevToNetGroupSlot(QMap<QString, QString> mapDevInfos);

signals:
    void refreshUngroupDevList(QList<QMap<QString, QString>> list);

private:
    QVector<NetGroupAttr> m_records;
    bool m_changed = false;
    QLabel *m_summary = nullptr;
};
