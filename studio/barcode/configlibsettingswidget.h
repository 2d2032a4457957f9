#pragma once

// Stand-in: page 2 of the barcode edit frame (the reader's configuration libraries side by
// side) until that page is built. It shows the tools bar and says the page is not there yet;
// its signals are the ones the frame connects, and the pushes it was told of are recorded.

#include "ipluginwidget.h"
#include "vxdeviceconnector.h"
#include "studio_barcode_global.h"

#include <QStringList>

class BCodeToolsWidget;

class STUDIO_BARCODE_EXPORT ConfigLibSettingsWidget : public IPluginWidget
{
    Q_OBJECT
public:
    explicit ConfigLibSettingsWidget(QWidget *parent = nullptr);
    ~ConfigLibSettingsWidget() override;

    bool init(QPointer<VXDeviceConnector> connector, const QVariant &param = QVariant()) override;
    using IPluginWidget::init;
    BCodeToolsWidget *toolsBar() const { return m_tools; }
    QList<QStringList> cmdChangedCalls() const { return m_cmdCalls; }

signals:
    void OnSignalConfigLibEnable();
    void OnSignalConfigLibNameChange(int nConfigLibID, QString strLibName);
    void OnSignalConfigLibStreamMode(bool bStream);
    void OnSignalBtnDeviceLogClick();

public slots:
    void OnCmdChanged(QStringList cmds, bool bEmitValueChanged);

private:
    QPointer<VXDeviceConnector> m_connector;
    BCodeToolsWidget *m_tools = nullptr;
    QList<QStringList> m_cmdCalls;
};
