#include "configlibsettingswidget.h"

#include "bcodetoolswidget.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

ConfigLibSettingsWidget::ConfigLibSettingsWidget(QWidget *parent)
    : IPluginWidget(parent)
{
    setObjectName(QStringLiteral("ConfigLibSettingsWidget"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 16, 24, 16);
    v->setSpacing(16);
    m_tools = new BCodeToolsWidget(this);
    m_tools->setObjectName(QStringLiteral("widgetBarcodeTools"));
    m_tools->setFixedHeight(64);
    v->addWidget(m_tools);
    auto *note = new QLabel(VXI18nUtil::translate(QStringLiteral("#IDS_EditFrameNotThere")), this);
    note->setObjectName(QStringLiteral("labNotThere"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    v->addWidget(note, 1);
    connect(m_tools, &BCodeToolsWidget::OnSignalConfigLibStreamMode, this,
            &ConfigLibSettingsWidget::OnSignalConfigLibStreamMode);
    connect(m_tools, &BCodeToolsWidget::OnSignalBtnDeviceLogClick, this,
            &ConfigLibSettingsWidget::OnSignalBtnDeviceLogClick);
}

ConfigLibSettingsWidget::~ConfigLibSettingsWidget()
{
    qDebug() << "ConfigLibSettingsWidget::~ConfigLibSettingsWidget";
}

bool ConfigLibSettingsWidget::init(QPointer<VXDeviceConnector> connector, const QVariant &)
{
    if (!connector)
        return false;
    m_connector = connector;
    m_tools->init(connector->command());
    return true;
}

void ConfigLibSettingsWidget::OnCmdChanged(QStringList cmds, bool) { m_cmdCalls.append(cmds); }
