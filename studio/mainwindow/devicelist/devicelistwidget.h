#pragma once

// The home page's device list panel: starts discovery, files what the kit reports into the
// grouped list beside the catalogue's virtual devices, searches, and says which device is
// selected.

#include "vxdevicekittypes.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class VXDeviceKit;
class WDeviceList;

class DeviceListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceListWidget(QWidget *parent = nullptr);
    ~DeviceListWidget() override;

    WDeviceList *allDevicesList() const { return m_allList; }
    QLineEdit *searchEdit() const { return m_search; }
    bool isEditingNetGroup() const { return m_editing; }
    QString selectedDeviceId() const { return m_selectedId; }

signals:
    void deviceListChanged();
    void deviceClicked(QString device_id, VXDeviceInfoMap device_info);
    void deviceDClicked(QString device_id, VXDeviceInfoMap device_info);
    void readyToEditNetGroup(QList<VXDeviceInfoMap> device_info_list);
    void finishEditNetGroup();
    void addDevToNetGroup(QMap<QString, QString> mapDevInfos);
    void deviceBlink(QString device_id, QMap<QString, QString> device_infos);

public slots:
    void OnBtnRefreshClicked();
    void OnGroupEditBtnClicked();
    void editNetGroupListRefresh(QList<QMap<QString, QString>> list);
    void RebackDeviceListWidget();
    void OnDeviceChange(bool bAdd, bool bRemove, QString strPath, int nDelayTime);

private slots:
    void OnDeviceUpdated(QString device_id, VXDeviceInfoMap device_info);
    void OnDeviceClicked(QString group_id, QString device_id);
    void OnDeviceDClicked(QString group_id, QString device_id);
    void OnDeviceOffLine(QString device_id);
    void OnBtnAddDeviceClicked();
    void onEditAliasSlot(QString device_id);
    void OnSerialPortDeviceEnumEnd();
    void onSearchTextChanged(QString text);

private:
    void initUi();
    void loadVirtualDevices();
    void refresh(int delayMs);
    // True when the remembered device was selected again; else the first listed one is.
    bool reselectOrSelectFirst();

    QStackedWidget *m_headers = nullptr;
    WDeviceList *m_allList = nullptr;
    bool m_editing = false;
    VXDeviceKit *m_kit = nullptr;
    QPushButton *m_btnList = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QLineEdit *m_search = nullptr;
    bool m_announced = false;
    QString m_selectedId;
    VXDeviceInfoMap m_selectedInfo;
};
