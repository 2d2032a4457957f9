#include "batchfirmwareupgradewidget.h"

#include "deviceupgradeitem.h"
#include "deviceupgradelist.h"
#include "firmwarechooser.h"
#include "firmwareupgradewidget.h"
#include "toolslogging.h"
#include "usbdevicemanager.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
constexpr int kConnectFailed = 609;
constexpr int kProductMismatch = 5;
} // namespace

BatchFirmwareUpgradeWidget::BatchFirmwareUpgradeWidget(QWidget *parent)
    : WDialogEx(parent)
{
    m_savedUsbNotify = USBDeviceManager::instance()->isEnabled();
    USBDeviceManager::instance()->setEnable(false);
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(true);

    setObjectName(QStringLiteral("BatchFirmwareUpgradeWidget"));
    initLayout();
    setTitle(tr_("#IDS_BatchFirmwareUpgrade"));
    setFixedSize(800, 600);
    QWidget *content = contentWidget();
    content->setStyleSheet(QStringLiteral("font-size:14px;"));

    m_filePathEdit = new QLineEdit(content);
    m_filePathEdit->setObjectName(QStringLiteral("filePathEdit"));
    m_deviceList = new DeviceUpgradeList(content);
    m_btnFile = new QPushButton(tr_("#IDS_SelectFile"), content);
    m_btnFile->setObjectName(QStringLiteral("btn_file"));
    m_btnUpgrade = new QPushButton(tr_("#IDS_UpgradeFirmware"), content);
    m_btnUpgrade->setObjectName(QStringLiteral("btn_upgrade"));
    m_btnRefresh = new QPushButton(tr_("#IDS_Refresh"), content);
    m_btnRefresh->setObjectName(QStringLiteral("btn_Refresh"));
    for (QPushButton *b : { m_btnFile, m_btnUpgrade, m_btnRefresh }) {
        b->setStyleSheet(VXStyle::qssButton);
        b->setMinimumHeight(30);
    }
    m_matchDevice = new QCheckBox(tr_("#IDS_MatchDevice"), content);
    m_matchDevice->setObjectName(QStringLiteral("matchDeviceBox"));
    m_matchDevice->setChecked(true);
    m_selectAll = new QCheckBox(tr_("#IDS_SelectAll"), content);
    m_selectAll->setObjectName(QStringLiteral("selectAllBox"));

    auto *left = new QVBoxLayout;
    left->setSpacing(10);
    left->setContentsMargins(5, 5, 5, 5);
    left->addWidget(m_filePathEdit);
    left->addWidget(m_deviceList, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    right->setContentsMargins(5, 5, 5, 5);
    right->addWidget(m_btnFile);
    right->addWidget(m_btnUpgrade);
    right->addWidget(m_matchDevice);
    right->addWidget(m_selectAll);
    right->addWidget(m_btnRefresh);
    right->addStretch(1);
    auto *row = new QHBoxLayout(content);
    row->addLayout(left, 1);
    row->addLayout(right);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_btnFile, &QPushButton::clicked, this, &BatchFirmwareUpgradeWidget::onBtnClickedSelectFile);
    connect(m_btnUpgrade, &QPushButton::clicked, this, &BatchFirmwareUpgradeWidget::onBtnClickedUpgrade);
    connect(m_selectAll, &QCheckBox::clicked, this, &BatchFirmwareUpgradeWidget::onBtnClickedSelectAll);
    connect(m_btnRefresh, &QPushButton::clicked, this, &BatchFirmwareUpgradeWidget::onBtnClickedRefresh);
    connect(m_progressTimer, &QTimer::timeout, this, &BatchFirmwareUpgradeWidget::onProgressTimer);
    connect(this, &BatchFirmwareUpgradeWidget::signal_UpgradeEnd, this, &BatchFirmwareUpgradeWidget::slot_UpgradeEnd);
    connect(VXDeviceKit::Instance(), &VXDeviceKit::deviceUpdated, this, &BatchFirmwareUpgradeWidget::OnDeviceUpdated);
    connect(m_deviceList, &DeviceUpgradeList::signal_deviceUpgrade, this, &BatchFirmwareUpgradeWidget::slot_deviceUpgrade);
    QTimer::singleShot(300, this, &BatchFirmwareUpgradeWidget::signal_deviceRefresh);
}

BatchFirmwareUpgradeWidget::~BatchFirmwareUpgradeWidget()
{
    for (auto &record : m_upgrades)
        releaseRecord(*record);
    USBDeviceManager::instance()->setEnable(m_savedUsbNotify);
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(false);
}

void BatchFirmwareUpgradeWidget::closeEvent(QCloseEvent *event)
{
    if (!m_upgrades.isEmpty()) {
        event->ignore();
        return;
    }
    WDialogEx::closeEvent(event);
}

void BatchFirmwareUpgradeWidget::keyPressEvent(QKeyEvent *event)
{
    if (!m_upgrades.isEmpty() && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    WDialogEx::keyPressEvent(event);
}

void BatchFirmwareUpgradeWidget::OnDeviceUpdated(QString device_id, VXDeviceInfoMap device_info)
{
    if (device_info.value(QStringLiteral("Is Connected To Configtool")) == QLatin1String("1"))
        return;
    m_deviceList->updateDevice(device_id, device_info);
}

void BatchFirmwareUpgradeWidget::onBtnClickedSelectAll()
{
    m_deviceList->setAllChecked(m_selectAll->isChecked());
}

void BatchFirmwareUpgradeWidget::onBtnClickedRefresh()
{
    m_needsDeviceRefresh = true;
    m_deviceList->clear();
    emit signal_deviceRefresh();
}

void BatchFirmwareUpgradeWidget::onBtnClickedSelectFile()
{
    FirmwareChooser::pickPackage(FirmwareChooser::Batch, m_filePathEdit);
}

void BatchFirmwareUpgradeWidget::setControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_btnFile, m_btnUpgrade, m_btnRefresh, m_selectAll, m_matchDevice })
        w->setEnabled(enabled);
}

void BatchFirmwareUpgradeWidget::releaseRecord(UpgradeRecord &record)
{
    if (record.connector)
        record.connector->disconnectDevice(true);
    record.connector.reset();
}

void BatchFirmwareUpgradeWidget::onBtnClickedUpgrade()
{
    const QString path = m_filePathEdit->text();
    if (path.isEmpty()) {
        VXNotifier::toast(tr_("#IDS_FileIsEmpty_Tips"));
        return;
    }
    QString productKey;
    bool keyIsHardware = false;
    if (!FirmwareChooser::validatePackage(path, &productKey, nullptr, &keyIsHardware))
        return;
    const QStringList ids = m_deviceList->checkedDeviceIds();
    if (ids.isEmpty()) {
        VXNotifier::toast(tr_("#IDS_SelectUpgradeDevice_Tips"));
        return;
    }
    for (auto &record : m_upgrades)
        releaseRecord(*record);
    m_upgrades.clear();
    setControlsEnabled(false);
    for (const QString &id : ids)
        startDeviceUpgrade(id, path, productKey, keyIsHardware);
    if (m_upgrades.isEmpty())
        setControlsEnabled(true);
    else
        m_progressTimer->start();
}

void BatchFirmwareUpgradeWidget::slot_deviceUpgrade(QString device_id)
{
    const QString path = m_filePathEdit->text();
    QString productKey;
    bool keyIsHardware = false;
    if (path.isEmpty()) {
        VXNotifier::toast(tr_("#IDS_FileIsEmpty_Tips"));
        return;
    }
    // A package that fails its check starts nothing.
    if (!FirmwareChooser::validatePackage(path, &productKey, nullptr, &keyIsHardware))
        return;
    if (m_upgrades.contains(device_id))
        return;
    setControlsEnabled(false);
    if (!startDeviceUpgrade(device_id, path, productKey, keyIsHardware)) {
        if (m_upgrades.isEmpty())
            setControlsEnabled(true);
        return;
    }
    if (!m_progressTimer->isActive())
        m_progressTimer->start();
}

bool BatchFirmwareUpgradeWidget::startDeviceUpgrade(const QString &deviceId, const QString &path,
                                                    const QString &productKey, bool keyIsHardware)
{
    DeviceUpgradeItem *row = m_deviceList->deviceItem(deviceId);
    if (!row)
        return false;
    auto record = std::make_shared<UpgradeRecord>();
    record->item = row;
    record->deviceId = deviceId;
    record->packageProduct = productKey;
    record->packageKeyIsHardware = keyIsHardware;
    record->matchCheck = m_matchDevice->isChecked();
    record->connector = std::make_shared<VXDeviceConnector>();
    const VXDeviceInfoMap info = row->deviceInfoMap();
    row->startUpgrade();
    m_upgrades.insert(deviceId, record);
    QThreadPool::globalInstance()->start([this, record, info, path] { runDeviceUpgrade(record, info, path); });
    return true;
}

void BatchFirmwareUpgradeWidget::runDeviceUpgrade(std::shared_ptr<UpgradeRecord> record, VXDeviceInfoMap info,
                                                  QString path)
{
    VXDeviceConnector *connector = record->connector.get();
    const QString id = record->deviceId;
    connector->updateDeviceInfo(id, info);
    const bool direct = !info.contains(QStringLiteral("Device Type"))
        && FirmwareChooser::suffixOf(path).compare(QLatin1String("efp"), Qt::CaseInsensitive) == 0;
    const bool connected = direct ? connector->connectForUpgrade() : connector->connectDevice(false, false);
    if (!connected) {
        emit signal_UpgradeEnd(id, false, kConnectFailed);
        return;
    }
    if (record->matchCheck
        && !VXDeviceConfigs::instance()->isModelCompatible(record->packageProduct, connector->productName(),
                                                           connector->deviceInfo(QStringLiteral("PRNQRY")))) {
        connector->disconnectDevice(true);
        record->productRefused = true;
        emit signal_UpgradeEnd(id, false, kProductMismatch);
        return;
    }
    if (VXDeviceKit::Instance()->isIfp(path)) {
        const int check = connector->checkUpdateFirmwareInfo(path);
        if (check != 0) {
            connector->disconnectDevice(true);
            emit signal_UpgradeEnd(id, false, check);
            return;
        }
    }
    unsigned error = 0;
    m_needsDeviceRefresh = true;
    const bool ok = connector->updateFirmwareFile(path, record->matchCheck ? 1 : 0, &error);
    connector->disconnectDevice(true);
    emit signal_UpgradeEnd(id, ok, ok ? 0 : FirmwareUpgradeWidget::failureCode(error));
}

void BatchFirmwareUpgradeWidget::onProgressTimer()
{
    const auto records = m_upgrades;
    for (const auto &record : records) {
        int index = 0, type = 0, step = 0;
        const bool running = record->connector->getUpdateFirmwareState(index, type, step, record->progress);
        if (record->progress > 1000 || record->progress < 0)
            record->progress = 0;
        record->item->setProgress(record->progress);
        if (!running)
            continue;
        if (index != record->lastBlockIndex || step != record->lastStep) {
            QString text;
            if (type != record->lastBlockType)
                text = FirmwareUpgradeWidget::upgradeBlockText(type);
            text += QLatin1Char(' ') + FirmwareUpgradeWidget::upgradeStepText(step);
            record->item->setStatusText(text, true);
        }
        record->lastBlockIndex = index;
        record->lastBlockType = type;
        record->lastStep = step;
    }
}

void BatchFirmwareUpgradeWidget::slot_UpgradeEnd(QString device_id, bool bRet, int nError)
{
    const std::shared_ptr<UpgradeRecord> record = m_upgrades.take(device_id);
    if (record) {
        QString text;
        if (bRet) {
            text = tr_("#IDS_DeviceUpgrade_Success");
        } else {
            const QString serial = record->item->serialNumber();
            bool twice = false;
            for (const auto &other : qAsConst(m_upgrades))
                twice = twice || (!serial.isEmpty() && other->item->serialNumber() == serial);
            // The studio's own check names what differs; the code stays the product mismatch's.
            const QString reason = record->productRefused
                ? FirmwareChooser::mismatchText(record->packageProduct, record->packageKeyIsHardware,
                                                record->item->deviceInfoMap().value(QStringLiteral("Product Name")))
                : FirmwareUpgradeWidget::upgradeErrorText(nError);
            text = tr_("#IDS_DeviceUpgrade_Fail") + (twice ? tr_("#IDS_DeviceHasDiffUpgradeInterfaces") : reason);
        }
        record->item->setStatusText(text, bRet);
        record->item->finishUpgrade();
        qCInfo(lcTools) << "batch firmware upgrade of a device ended" << bRet << nError;
        releaseRecord(*record);
    }
    if (m_upgrades.isEmpty()) {
        m_progressTimer->stop();
        setControlsEnabled(true);
    }
}
