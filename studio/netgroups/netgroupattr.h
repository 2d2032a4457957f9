#pragma once
#include "studio_netgroups_global.h"

// One networked reader's group settings as the group editor holds them, and the group text
// that writes them to the reader. A group is one master and ordered slaves: the master lists
// its slaves, each slave names its master.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

// One entry of a master's slave list: address, MAC address and serial number.
class STUDIO_NETGROUPS_TEST_EXPORT NetGroupSlave
{
public:
    NetGroupSlave() = default;
    // "ip,mac,sn"; missing fields stay empty.
    explicit NetGroupSlave(const QString &text);
    NetGroupSlave(const QString &ip, const QString &mac, const QString &sn);

    void setIp(const QString &ip) { m_ip = normalizeIp(ip); }
    void setMac(const QString &mac) { m_mac = mac; }
    void setSn(const QString &sn) { m_sn = sn; }
    QString getIp() const { return m_ip; }
    QString getMac() const { return m_mac; }
    QString getSn() const { return m_sn; }
    QString toString() const;

    bool operator==(const NetGroupSlave &o) const
    {
        return m_ip == o.m_ip && m_mac == o.m_mac && m_sn == o.m_sn;
    }

    // Every dotted part above 255 is taken modulo 256 (readers wrap them so); other parts
    // stay as written.
    static QString normalizeIp(const QString &ip);

private:
    QString m_ip;
    QString m_mac;
    QString m_sn;
};

class STUDIO_NETGROUPS_EXPORT NetGroupAttr
{
public:
    NetGroupAttr() = default;
    explicit NetGroupAttr(const QMap<QString, QString> &deviceInfo);

    // Pairs "key=value" separated by ";", UTF-8.
    void parse(const QByteArray &text);
    // The text the reader is sent: leave-group, master or slave form by "Gr En" and
    // "Gr Role"; empty for any other combination.
    QString toGroupText() const;
    // The group fields written back into the device map (so the device list can show the
    // edited state).
    void updateDeviceInfo();
    void addSlave(const NetGroupSlave &slave);
    // Replaces the slave list by the entries of a "Gr slave" value.
    void setSlaveList(const QString &text);
    // The slave list as the "Gr slave" value writes it.
    QString slaveListText() const;

    QString getSN() const { return m_sn; }
    int getSaveResult() const { return m_saveResult; }
    bool isOnline() const { return m_online; }
    bool isChanged() const { return m_changed; }
    QString getGroupKey() const { return m_groupKey; }
    QString getProductName() const { return m_productName; }
    QString getProductCode() const { return m_productCode; }
    QString getAlias() const { return m_alias; }
    QString getIpAddress() const { return m_ipAddress; }
    QString getSerialNumber() const { return m_serialNumber; }
    QString getMacAddress() const { return m_macAddress; }
    QString getGrEn() const { return m_grEn; }
    QString getGrName() const { return m_grName; }
    QString getGrRole() const { return m_grRole; }
    QString getGrMstMac() const { return m_grMstMac; }
    QString getGrMstSn() const { return m_grMstSn; }
    QString getGrMstIp() const { return m_grMstIp; }
    QString getGrID() const { return m_grId; }
    QString getGrMax() const { return m_grMax; }
    QString getGrMode() const { return m_grMode; }
    QString getGrSyncMode() const { return m_grSyncMode; }
    QString getGrSyncMin() const { return m_grSyncMin; }
    QString getGrSyncMax() const { return m_grSyncMax; }
    QString getGrModeMin() const { return m_grModeMin; }
    QString getGrModeMax() const { return m_grModeMax; }
    QString getGrSyncModeMin() const { return m_grSyncModeMin; }
    QString getGrSyncModeMax() const { return m_grSyncModeMax; }
    QString getGrSyncMinMin() const { return m_grSyncMinMin; }
    QString getGrSyncMinMax() const { return m_grSyncMinMax; }
    QString getGrSyncMaxMin() const { return m_grSyncMaxMin; }
    QString getGrSyncMaxMax() const { return m_grSyncMaxMax; }
    QVector<NetGroupSlave> getSlaves() const { return m_slaves; }
    QMap<QString, QString> getDeviceInfo() const { return m_deviceInfo; }

    void setOnline(bool on) { m_online = on; }
    void setChanged(bool changed) { m_changed = changed; }
    void setSaveResult(int result) { m_saveResult = result; }
    void setGroupKey(const QString &key) { m_groupKey = key; }
    void setGrEn(const QString &v) { m_grEn = v; }
    void setGrName(const QString &v) { m_grName = v; }
    void setGrRole(const QString &v) { m_grRole = v; }
    void setGrMstMac(const QString &v) { m_grMstMac = v; }
    void setGrMstSn(const QString &v) { m_grMstSn = v; }
    void setGrMstIp(const QString &v) { m_grMstIp = v; }
    void setGrID(const QString &v) { m_grId = v; }
    void setGrMode(const QString &v) { m_grMode = v; }
    void setGrSyncMode(const QString &v) { m_grSyncMode = v; }
    void setGrSyncMin(const QString &v) { m_grSyncMin = v; }
    void setGrSyncMax(const QString &v) { m_grSyncMax = v; }
    void setSlaves(const QVector<NetGroupSlave> &slaves) { m_slaves = slaves; }

    // The slave entry that names this reader in its master's list.
    NetGroupSlave slaveEntry() const
    {
        return NetGroupSlave(m_ipAddress, m_macAddress, m_serialNumber);
    }
    // Same reader: equal serial number and MAC address.
    bool isSameDevice(const NetGroupAttr &o) const
    {
        return m_serialNumber == o.m_serialNumber && m_macAddress == o.m_macAddress;
    }

private:
    static void readRange(const QString &value, QString *field, QString *low, QString *high);

    QString m_sn;
    int m_saveResult = 0;
    bool m_online = false;
    bool m_changed = false;
    QString m_groupKey;
    QString m_productName;
    QString m_productCode;
    QString m_alias;
    QString m_ipAddress;
    QString m_serialNumber;
    QString m_macAddress;
    QString m_grEn;
    QString m_grName;
    QString m_grRole;
    QString m_grMstMac;
    QString m_grMstSn;
    QString m_grMstIp;
    QString m_grId;
    QString m_grMax;
    QString m_grMode;
    QString m_grSyncMode = QStringLiteral("0");
    QString m_grSyncMin = QStringLiteral("1");
    QString m_grSyncMax = QStringLiteral("1");
    QString m_grModeMin;
    QString m_grModeMax;
    QString m_grSyncModeMin = QStringLiteral("0");
    QString m_grSyncModeMax = QStringLiteral("1");
    QString m_grSyncMinMin = QStringLiteral("1");
    QString m_grSyncMinMax = QStringLiteral("48");
    QString m_grSyncMaxMin = QStringLiteral("1");
    QString m_grSyncMaxMax = QStringLiteral("48");
    QVector<NetGroupSlave> m_slaves;
    QMap<QString, QString> m_deviceInfo;
};

// The tree's record order: grouped first, then by group key, then by "Gr ID" (as texts).
STUDIO_NETGROUPS_TEST_EXPORT bool groupOrderLess(const NetGroupAttr &a, const NetGroupAttr &b);
// Member order: "Gr ID" as a number (0 when it is none).
STUDIO_NETGROUPS_TEST_EXPORT bool compareGroupId(const NetGroupAttr &a, const NetGroupAttr &b);
