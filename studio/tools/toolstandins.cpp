#include "toolstandins.h"

#include "usbdevicemanager.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

ToolNotThereDialog::ToolNotThereDialog(const QString &titleKey, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QString::fromLatin1(metaObject()->className()));
    setTitle(VXI18nUtil::translate(titleKey));
    auto *lay = new QVBoxLayout(contentWidget());
    auto *text = new QLabel(VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet")));
    text->setObjectName(QStringLiteral("labNotThere"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    lay->addWidget(text);
    setFooterButtons(false, true, QString(), VXI18nUtil::translate(QStringLiteral("#IDS_Close")));
    resize(420, 220);
}

CheckUpdateDlg::CheckUpdateDlg(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_CheckUpgrade"), parent)
{
}

VXLoaclSettingDlg::VXLoaclSettingDlg(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_Local_Settings"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

VXDeviceLogUpdateDlg::VXDeviceLogUpdateDlg(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_Log_Update"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

FirmwareUpgradeWidget::FirmwareUpgradeWidget(QPointer<VXDeviceConnector>, bool, QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_FirmwareUpgrade"), parent)
{
}

BatchFirmwareUpgradeWidget::BatchFirmwareUpgradeWidget(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_BatchSetting"), parent)
{
    USBDeviceManager::instance()->setEnable(false);
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(true);
}

BatchFirmwareUpgradeWidget::~BatchFirmwareUpgradeWidget()
{
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(false);
    USBDeviceManager::instance()->setEnable(true);
}

StatisticsSettingWidget::StatisticsSettingWidget(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#ID_STATISTICS"), parent)
{
}

SetCodeDialog::SetCodeDialog(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_SETUPSetting"), parent)
{
}

VXQuickSelectionToolDialog::VXQuickSelectionToolDialog(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#ID_TOOL_QUICK1"), parent)
{
}

VXUpdater::VXUpdater(QObject *parent)
    : QObject(parent)
{
}

void VXUpdater::checkForUpdate()
{
    QTimer::singleShot(0, this, [this] { emit checkForUpdateResult(0); });
}
