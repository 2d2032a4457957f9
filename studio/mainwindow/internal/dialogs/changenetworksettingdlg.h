/*
 * Takes a device's network map through setDeviceInfo(), offers its DHCP, address, mask and gateway
 * values for editing, and sends the change by one of two routes. The outcome of a network change
 * comes back later through OnDeviceNetworkChanged(), so the dialog has to stay alive while its
 * timer runs.
 */
#pragma once

#include "studio_mainwindow_global.h"

// Changes a device's IPv4 settings: over the network by the kit's settings broadcast, or over
// its serial or USB connection with the NETDEN command.

#include "vxdevicekittypes.h"
#include "wdialogex.h"

#include <QMap>
#include <QTimer>

class IpEditWidget;
class QListWidget;
class ToggleButton;

class STUDIO_MAINWINDOW_TEST_EXPORT ChangeNetworkSettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ChangeNetworkSettingDlg(QWidget *parent = nullptr);
    ~ChangeNetworkSettingDlg() override;

    void setDeviceInfo(const QMap<QString, QString> &networkMap, const QString &deviceId,
                       const VXDeviceInfoMap &deviceInfo);
    bool onOk() override;
    static bool pingAddress(const QString &address);
    // "@NETDEN1", or "@NETDEN0,LPA<address>,SMK<mask>,GIP<gateway>".
    static QString netdenCommand(const QMap<QString, QString> &networkMap);

    QMap<QString, QString> networkMap() const { return m_map; }
    ToggleButton *dhcpSwitch() const { return m_dhcp; }
    IpEditWidget *addressEdit() const { return m_address; }
    IpEditWidget *maskEdit() const { return m_mask; }
    IpEditWidget *gatewayEdit() const { return m_gateway; }
    QListWidget *localAddressList() const { return m_local; }
    // The running timer is the only record of a wait, so stopping it is what ends the wait for
    // callers.
    bool isWaiting() const { return m_timer.isActive(); }

public slots:
    // The serial number and MAC say which device the result belongs to.
    void OnDeviceNetworkChanged(QString device_sn, QString device_mac, int result);
    void updateEditable(bool enable);

private:
    void changeOverSerial();
    void changeOverNetwork();
    void refuse(const char *key);

    QMap<QString, QString> m_map;
    ToggleButton *m_dhcp = nullptr;
    IpEditWidget *m_address = nullptr;
    IpEditWidget *m_mask = nullptr;
    IpEditWidget *m_gateway = nullptr;
    QListWidget *m_local = nullptr;
    // Held by value, so it is destroyed with the dialog and cannot fire afterwards.
    QTimer m_timer;
    QString m_initialAddress;
    VXDeviceInfoMap m_deviceInfo;
    QString m_deviceId;
};
