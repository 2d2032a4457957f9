#pragma once

// Stand-in: what the edit frames not built yet share (the barcode, vision, RFID and
// statistics frames each derive from it under their own class name). A tool bar strip with
// the way back to the home page, a device card, placeholder pages and the device dialogs
// the frames open. The real frames replace their files and no longer use this class.

#include "ipluginwidget.h"
#include "studio_devicepanel_global.h"

class DeviceCardWidget;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class ToolButtonEx;
class VXDeviceConnector;

class STUDIO_DEVICEPANEL_EXPORT EditFrameStandIn : public IPluginWidget
{
    Q_OBJECT
public:
    EditFrameStandIn(const QString &formName, QWidget *parent);

    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    QString deviceId() const { return m_deviceId; }
    DeviceCardWidget *card() const { return m_card; }
    QStackedWidget *pageStack() const { return m_pages; }
    QAbstractButton *toolBarButton(const QString &name) const;
    int currentPage() const;
    bool showPage(int index);

    // Until the save sequence is there, pending edits are taken back quietly.
    bool canLeave() override;

public slots:
    void OnToolBarBtnClicked();
    void OnMenuActionTriggered_Compare();

protected:
    // The logged-in device's connector, shown on the card; false when it is not logged in.
    bool bindDevice(const QString &deviceId);
    ToolButtonEx *addToolBarButton(const char *name, const char *textKey, const char *icon,
        const char *checkedIcon, bool checkable);
    void addToolBarStretch();
    // The tools menu of a tool bar button, with the compare entry.
    QMenu *addToolsMenu(ToolButtonEx *button);
    // A placeholder page titled by the key; returns its index.
    int addPlaceholderPage(const char *titleKey);
    // The page header's console button ("Id_Btn_SendCmd").
    void addConsoleButton();
    // A tool bar button other than the way back and the console.
    virtual void onToolBarButton(const QString &name) { Q_UNUSED(name) }

    QPointer<VXDeviceConnector> m_connector;
    QString m_deviceId;

private:
    void goMainPage();

    QWidget *m_strip = nullptr;
    QHBoxLayout *m_stripLayout = nullptr;
    QButtonGroup *m_group = nullptr;
    DeviceCardWidget *m_card = nullptr;
    QHBoxLayout *m_pageHeader = nullptr;
    QStackedWidget *m_pages = nullptr;
};
