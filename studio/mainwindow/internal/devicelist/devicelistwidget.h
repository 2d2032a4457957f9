#pragma once

// The home page's device list panel: starts discovery, files what the kit reports into three
// grouped lists (every device beside the catalogue's virtual ones; network readers by their
// network group; the ungrouped readers offered while a group is edited), searches, and says
// which device is selected.

#include "studio_mainwindow_global.h"
#include "vxdevicekittypes.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;
class QPushButton;
class QStackedWidget;
class VXDeviceKit;
class WDeviceList;

class STUDIO_MAINWINDOW_TEST_EXPORT DeviceListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceListWidget(QWidget *parent = nullptr);
    ~DeviceListWidget() override;

    WDeviceList *allDevicesList() const { return m_allList; }
    WDeviceList *groupDevicesList() const { return m_groupList; }
    WDeviceList *editGroupList() const { return m_editList; }
    WDeviceList *currentList() const { return m_currentList; }
    QStackedWidget *listStack() const { return m_lists; }
    QStackedWidget *headerStack() const { return m_headers; }
    QPushButton *listButton() const { return m_btnList; }
    QPushButton *groupButton() const { return m_btnGroup; }
    QPushButton *groupEditButton() const { return m_btnGroupEdit; }
    QLineEdit *searchEdit() const { return m_search; }
    // Under the lists: how many answering devices are of models the catalogue does not know
    // (hidden while there are none).
    QLabel *unknownModelsLabel() const { return m_unknownModels; }
    bool isEditingNetGroup() const { return m_editing; }
    QString selectedDeviceId() const { return m_selectedId; }
    // The first scan starts a moment after the list is built; it drops the network devices
    // that have no open connection.
    bool isScanStarted() const { return m_scanStarted; }

signals:
    void deviceListChanged();
    // A row left the list of all devices (it went silent or did not answer a rescan).
    void deviceLeft(QString device_id);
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
    void OnListBtnClicked();
    void OnGroupBtnClicked();
    void onEditAliasSlot(QString device_id);
    void OnSerialPortDeviceEnumEnd();
    void onSearchTextChanged(QString text);

private:
    void initUi();
    void loadVirtualDevices();
    void refresh(int delayMs);
    // Drops the rows no reader answered for since the last refresh.
    void dropUnansweredRows();
    // True when the remembered device was selected again; else the first listed one is.
    bool reselectOrSelectFirst();
    WDeviceList *makeList(const char *name, int type);
    void showGroupView();

    QStackedWidget *m_headers = nullptr;
    QStackedWidget *m_lists = nullptr;
    WDeviceList *m_allList = nullptr;
    WDeviceList *m_groupList = nullptr;
    WDeviceList *m_editList = nullptr;
    bool m_editing = false;
    VXDeviceKit *m_kit = nullptr;
    WDeviceList *m_currentList = nullptr;
    QPushButton *m_btnList = nullptr;
    QPushButton *m_btnGroup = nullptr;
    QPushButton *m_btnGroupEdit = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_unknownModels = nullptr;
    // Answering devices the catalogue does not list (device id -> product name), and every
    // device already named in the log for it, so each is logged once.
    QHash<QString, QString> m_unknown;
    QSet<QString> m_unknownLogged;
    void noteUnknownModel(const QString &deviceId, const VXDeviceInfoMap &info, bool filed);
    void showUnknownModels();
    bool m_announced = false;
    bool m_scanStarted = false;
    // Rows listed before a refresh and not answered for since.
    QSet<QString> m_unanswered;
    QTimer *m_unansweredTimer = nullptr;
    QString m_selectedId;
    VXDeviceInfoMap m_selectedInfo;
};
