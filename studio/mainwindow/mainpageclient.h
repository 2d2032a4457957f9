/*
 * Declares the home panel, which the main frame recognises by MainFramePanel_Home and which ties a
 * device list to an information area and a row of action buttons. Clicks, device updates,
 * connection changes and state changes come in through the slots, and refreshes and group edits go
 * out as signals. The connector, the pending mode and the opening flags are members, so they
 * outlast a single slot call and carry an opening from one call to the next.
 */
#pragma once

#include "studio_mainwindow_global.h"

// The home page: the studio-wide toolbar, the grouped device list, and the selected device's
// information with its action buttons, or the network-group editor.

#include "ipluginwidget.h"
#include "vxdevicecommandtypes.h"
#include "vxdevicekittypes.h"

#include <QList>
#include <QMap>
#include <QPointer>

// Forward declarations are enough because these classes appear here only as pointers, which keeps
// their headers out of every file that includes this one.
class DeviceInfoWidget;
class QTimer;
class DeviceListWidget;
class QLabel;
class QPushButton;
class QStackedWidget;
class groupEditWidget;

class STUDIO_MAINWINDOW_EXPORT MainPageClient : public IMainFramePanel
{
    Q_OBJECT
public:
    explicit MainPageClient(QWidget *parent = nullptr);
    ~MainPageClient() override;

    bool init(const QString &device_id, const QVariant &param) override;
    bool canLeave() override;
    bool isBusy() override;
    bool enter(const QVariant &param) override;
    MainFramePanel panelId() override { return MainFramePanel_Home; }
    // Sees only the events of objects on which this page was installed as a filter. Returning true
    // stops the event there, returning false lets the watched object handle it.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // These accessors hand out the page's own pointers unchecked. The members start as null, so a
    // caller gets null until the widget has been created.
    DeviceListWidget *deviceList() const { return m_deviceList; }
    DeviceInfoWidget *deviceInfo() const { return m_deviceInfo; }
    groupEditWidget *groupEditor() const { return m_groupEdit; }
    QStackedWidget *infoStack() const { return m_infoStack; }
    QPushButton *actionButton(const QString &objectName) const;
    // A QPointer turns null by itself when the connector is deleted. Test it again after anything
    // that runs an event loop, such as a dialog, because the connector may have gone in the
    // meantime.
    QPointer<VXDeviceConnector> currentConnector() const { return m_connector; }
    int pendingMode() const { return m_pendingMode; }

    // The device login account: settings "login"/"user" and "login"/"password" (stored
    // protected once the user sets one).
    static QString loginUser();
    static QString loginPassword();
    static void setLoginPassword(const QString &password);

    // Which action buttons a device shows (device info of the list; "DEBUG"/"barcode").
    struct ButtonVisibility {
        // One flag for each action button, in the order of the m_btn members below. The fields
        // have no defaults, so fill every one before reading it.
        bool vision, quick, advanced, network, netGroup, firmware;
    };
    // Static, so it has no page to read from: the caller passes in both the device's info and the
    // debug flag.
    static ButtonVisibility buttonVisibility(const VXDeviceInfoMap &info, bool debug);

signals:
    void signal_deviceRefresh();
    void signal_editNetGroup();
    void signal_netGroupListRefresh(QList<QMap<QString, QString>> list);
    void signal_rebackDeviceListWidget();

public slots:
    void connectToEdit(DeviceEditMode mode);
    void OnDeviceListChanged();
    void onDeviceLeft(const QString &deviceId);
    void OnDeviceClicked(QString device_id, VXDeviceInfoMap device_info);
    void OnDeviceDClicked(QString device_id, VXDeviceInfoMap device_info);
    void OnToolBarBtnClicked();
    void OnDeviceUpdated(QString device_id, VXDeviceInfoMap device_info);
    void OnDeviceConnectChanged(bool connected);
    void OnDeviceStateChanged(DeviceState state);
    void OnMenuActionTriggered_Ftp();
    void OnMenuActionTriggered_LocalSetting();
    void OnMenuActionTriggered_LogUpdate();
    void OnMenuActionTriggered_Cmd();
    void OnMenuActionTriggered_QuickSelectiontool();
    void deviceBlink(QString device_id, QMap<QString, QString> device_infos);
    void readyToEditNetGroupSlot(QList<QMap<QString, QString>> device_info_list);
    void finishEditNetGroupSlot();

private:
    void initDeviceArea();
    void initToolbar();
    void initActionRow(QWidget *host);
    QPushButton *createActionButton(const QString &objectName, const QString &text, QWidget *parent);
    void setCurrentDevice(const QString &device_id, const VXDeviceInfoMap &device_info);
    void openFirmwareUpgrade();
    void openBatchUpgrade();
    void changeNetworkSettings();
    void abandonOpening();
    // While a dialog connects, reboots or disconnects the device, the page does not follow.
    void detachFromConnector();
    // Counterpart of detachFromConnector: a path that detaches, even one that ends early, has to
    // come back here, or the page goes on ignoring the device.
    void attachToConnector();

    QWidget *m_widgetTips = nullptr;
    QLabel *m_labSelectDevice = nullptr;
    QStackedWidget *m_toolbarStack = nullptr;
    QStackedWidget *m_infoStack = nullptr;
    QWidget *m_pageTips = nullptr;
    QWidget *m_pageNetGroupEdit = nullptr;
    QWidget *m_pageDeviceInfo = nullptr;
    DeviceListWidget *m_deviceList = nullptr;
    DeviceInfoWidget *m_deviceInfo = nullptr;
    groupEditWidget *m_groupEdit = nullptr;
    QPushButton *m_btnVision = nullptr;
    QPushButton *m_btnQuick = nullptr;
    QPushButton *m_btnAdvanced = nullptr;
    QPushButton *m_btnNetwork = nullptr;
    QPushButton *m_btnNetGroup = nullptr;
    QPushButton *m_btnFirmware = nullptr;

    QPointer<VXDeviceConnector> m_connector;
    QTimer *m_openTimer = nullptr;
    int m_pendingMode = 0;
    bool m_openAllowed = true;
    bool m_loggingIn = false;
    bool m_connectionToasts = true;
};
