#pragma once

// Stand-in: page 0 of the barcode edit frame until the quick-settings tools are built. It shows
// the device card, the tools bar and the two property tabs (the current settings and the
// global settings), relays the tools bar's signals and takes the frame's calls; the image
// view, result panes and tool runs are not there yet.

#include "ipluginwidget.h"
#include "vxdeviceconnector.h"
#include "studio_barcode_global.h"

#include <QMap>

class BCodeToolsWidget;
class CommandPropertyWidget;
class ConfigLibPropertyWidget;
class DeviceCardWidget;
class QComboBox;
class QTabWidget;

class STUDIO_BARCODE_EXPORT QuickSettingsWidget : public IPluginWidget
{
    Q_OBJECT
public:
    explicit QuickSettingsWidget(QWidget *parent = nullptr);
    ~QuickSettingsWidget() override;

    bool init(QPointer<VXDeviceConnector> connector, const QVariant &param = QVariant()) override;
    using IPluginWidget::init;
    bool close(const QVariant &param) override;
    // "Page Exposure Settings" makes the current-settings tab current, "Page Global Settings"
    // the global tab; anything else is ignored.
    void refreshPages(const QVariant &value) override;
    void setConfigLibName(int id, const QString &name);

    QTabWidget *propertyTabs() const { return m_tabs; }
    QWidget *currentSettingsContainer() const { return m_currentBox; }
    QWidget *globalContainer() const { return m_globalBox; }
    ConfigLibPropertyWidget *currentSettingsPage() const { return m_current; }
    CommandPropertyWidget *globalPage() const { return m_global; }
    BCodeToolsWidget *toolsBar() const { return m_tools; }
    QComboBox *configLibChooser() const { return m_chooser; }
    QList<bool> streamModeCalls() const { return m_streamCalls; }
    int closeCount() const { return m_closes; }

signals:
    void OnSignalConfigLibEnable();
    void OnSignalBtnDeviceLogClick();
    void OnSignalConfigLibStreamMode(bool bStream);

public slots:
    void OnSlotConfigLibStreamMode(bool bStream);

private:
    void updatePropertyTabs();

    QPointer<VXDeviceConnector> m_connector;
    DeviceCardWidget *m_card = nullptr;
    BCodeToolsWidget *m_tools = nullptr;
    QComboBox *m_chooser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_currentBox = nullptr;
    QWidget *m_globalBox = nullptr;
    ConfigLibPropertyWidget *m_current = nullptr;
    CommandPropertyWidget *m_global = nullptr;
    QList<bool> m_streamCalls;
    int m_closes = 0;
};
