#pragma once

// The edit frame of a logged-in RFID reader: a tool bar strip (Home, Settings, Tools and the
// one page button) over the RFID settings page. It runs the save sequence of pending changes
// before it may be left. At most one frame is current.

#include "ipluginwidget.h"
#include "studio_rfid_global.h"
#include "vxpageitem.h"

#include <QPointer>

class QAbstractButton;
class QStackedWidget;
class RFIDSettingsWidget;
class VXDeviceConnector;
class VXDeviceContext;

class STUDIO_RFID_EXPORT RFIDEditFrame : public IPluginWidget
{
    Q_OBJECT
public:
    explicit RFIDEditFrame(QWidget *parent = nullptr);
    ~RFIDEditFrame() override;

    bool init(const QString &device_id, const QVariant &param) override;
    using IPluginWidget::init;
    bool canLeave() override;
    bool close(const QVariant &param) override;
    void locatePageItem(const VXPageItem &item) override;

    // The tag selected in the settings page's tag table, "" without one.
    QString selectedTagKey() const;

    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // The open device as the frame's pages see it.
    VXDeviceContext *deviceContext() const { return m_context; }
    RFIDSettingsWidget *settingsPage() const { return m_settingsPage; }
    QAbstractButton *toolBarButton(const QString &name) const;
    QWidget *toolBarStrip() const { return m_toolbarWidget; }

protected slots:
    void OnToolBarBtnClicked();
    void OnMenuActionTriggered_Compare();

private:
    void buildForm();
    void rebuildToolBar();

    QStackedWidget *m_toolbarStack = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_toolbarWidget = nullptr;
    QPointer<VXDeviceConnector> m_connector;
    VXDeviceContext *m_context = nullptr;
    bool m_leaveGuard = true;
    RFIDSettingsWidget *m_settingsPage = nullptr;
};

// Registers the frame for its edit mode (vxeditframes.h).
STUDIO_RFID_EXPORT void registerRfidEditFrame();
