#pragma once

// The edit frame of a logged-in barcode reader: a toolbar strip and three work pages (quick
// settings, advanced settings, configuration libraries). It keeps the device's log channel
// open while shown, and runs the save sequence of pending changes before it may be left or
// the studio may close. At most one frame lives at a time.

#include "ipluginwidget.h"
#include "studio_barcode_global.h"
#include "vxdeviceconnector.h"
#include "vxpageitem.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class AdvancedSettingsWidget;
class QAbstractButton;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;
class QuickSettingsWidget;
class VXDeviceConnector;
class VXDeviceContext;
class QDialog;

class STUDIO_BARCODE_EXPORT BCodeEditFrame : public IPluginWidget
{
    Q_OBJECT
public:
    explicit BCodeEditFrame(QWidget *parent = nullptr);
    ~BCodeEditFrame() override;

    // param 1 opens the advanced page, anything else the quick-settings page; false when
    // the device is not logged in.
    bool init(const QString &device_id, const QVariant &param) override;
    using IPluginWidget::init;
    bool canLeave() override;
    // The main window stops the command thread before it asks: a cancelled save list leaves the
    // studio open, so the thread starts again.
    bool canClose() override;
    bool isBusy() override;
    bool stopBusy() override;
    bool close(const QVariant &param) override;

    // 0 quick settings, 1 advanced settings, 2 configuration libraries.
    bool showPage(int index);
    void setToolBarEnabled(bool enabled);
    // Shows the page holding a command the search found.
    void locatePageItem(const VXPageItem &item) override;

    // The levels of the device log offered for a "DBGLVL" range answer: "|"-separated
    // entries, each a level or an "a-b" range; a text expanding to too many levels gives none.
    static QStringList debugLevelOptions(const QString &answer);

    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // The open device as the frame's pages see it.
    VXDeviceContext *deviceContext() const { return m_context; }
    QString deviceId() const { return m_deviceId; }
    QAbstractButton *toolBarButton(const QString &name) const;
    QToolButton *configLibButton() const { return m_configLibButton; }
    QStackedWidget *pageStack() const { return m_pages; }
    QWidget *toolBarStrip() const { return m_strip; }
    // Index of the shown page (0, 1 or 2), -1 when none.
    int currentPage() const;
    QuickSettingsWidget *quickPage() const { return m_quick; }
    AdvancedSettingsWidget *advancedPage() const { return m_advanced; }
    QDialog *deviceLogDialog() const { return m_logDlg; }

signals:
    void OnSignalConfigLibStreamMode(bool stream);

public slots:
    void OnToolBarBtnClicked();
    void OnMenuActionTriggered_QuickSelectiontool();
    void OnMenuActionTriggered_Barcode();
    void OnMenuActionTriggered_Compare();
    void OnMenuActionTriggered_Training();
    void OnMenuActionTriggered_Sync();
    void OnSignalBtnDeviceLogClicked();
    void OnSlotConfigLibEnable();
    void OnSlotConfigLibNameChange(int nConfigLibID, QString strLibName);
    void OnSlotConfigLibStreamMode(bool bVisible);
    // The link came back by itself and the settings were read again: the user is told, with
    // the pending changes the reader no longer held.
    void OnSettingsReread(bool ok, const QStringList &dropped);

private:
    void buildForm();
    void rebuildToolBar();
    QString configLibEnableText() const;
    void updateConfigLibButtonVisibility(bool streamMode);

    QWidget *m_strip = nullptr;
    QuickSettingsWidget *m_quick = nullptr;
    AdvancedSettingsWidget *m_advanced = nullptr;
    QPointer<VXDeviceConnector> m_connector;
    VXDeviceContext *m_context = nullptr;
    QToolButton *m_configLibButton = nullptr;
    QStackedWidget *m_toolbarStack = nullptr;
    QStackedWidget *m_pages = nullptr;
    bool m_saveAllowed = true;
    QString m_deviceId;
    QPointer<QDialog> m_logDlg;
};

// Registers the frame for its edit modes (vxeditframes.h).
STUDIO_BARCODE_EXPORT void registerBarcodeEditFrame();
