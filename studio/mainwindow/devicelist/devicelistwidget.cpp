#include "devicelistwidget.h"

#include "adddevicedlg.h"
#include "devicealiasdlg.h"
#include "vxdeviceconfigs.h"
#include "toastlabel.h"
#include "usbdevicemanager.h"
#include "vxdevicealias.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"
#include "vxiconhelper.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxuihelper.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kLocal = QStringLiteral("ID_DEVGROUP_LOCAL");
const QString kNetwork = QStringLiteral("ID_DEVGROUP_NETWORK");
constexpr auto kScanAll = EScanType(ScanLocal | ScanNetwork);

QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

QPushButton *glyphButton(const char *name, int glyph, const QString &toolTip, const QString &style)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(30, 30);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(toolTip);
    b->setStyleSheet(style);
    VXIconHelper::setIcon(b, glyph, 16);
    return b;
}
} // namespace

DeviceListWidget::DeviceListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceListWidget"));
    initUi();
    m_kit = VXDeviceKit::Instance();
    connect(m_kit, &VXDeviceKit::deviceUpdated, this, &DeviceListWidget::OnDeviceUpdated);
    connect(m_kit, &VXDeviceKit::deviceOffLine, this, &DeviceListWidget::OnDeviceOffLine);
    connect(m_kit, &VXDeviceKit::serialPortDeviceEnumEnd, this, &DeviceListWidget::OnSerialPortDeviceEnumEnd);
    QTimer::singleShot(300, this, [this] {
        m_kit->startDeviceScan(kScanAll, VXSettings::localSettingInt(QStringLiteral("netDevFreshTimes")) * 1000);
    });
    m_kit->setCheckDeviceAliveTime(VXSettings::localSettingInt(QStringLiteral("deviceAliveTimes")));
}

DeviceListWidget::~DeviceListWidget()
{
    qDebug() << "DeviceListWidget::~DeviceListWidget";
    m_kit->stopDeviceScan(kScanAll);
}

void DeviceListWidget::initUi()
{
    setStyleSheet(QStringLiteral(".QWidget{background-color:rgb(240, 240, 240);}"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 3, 0, 3);
    lay->setSpacing(0);
    m_headers = new QStackedWidget;
    m_headers->setFixedHeight(46);
    const QString barStyle = QStringLiteral(".QWidget{border-radius:0px; border-bottom:1px solid #cbcfd6;}");
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("headerNormal"));
    header->setFixedHeight(46);
    header->setStyleSheet(barStyle);
    auto *h = new QHBoxLayout(header);
    h->setContentsMargins(24, 0, 24, 0);
    m_btnList = new QPushButton(tr_("#IDS_DeviceList"));
    m_btnList->setObjectName(QStringLiteral("devListBtn"));
    m_btnList->setEnabled(false);
    m_btnList->setStyleSheet(VXStyle::qssTabSelectorButton);
    QFont bold = m_btnList->font();
    bold.setWeight(75);
    m_btnList->setFont(bold);
    VXUIHelper::setFixedWidthByText(m_btnList, m_btnList->text(), bold, 4);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("editSearch"));
    m_search->setFixedHeight(30);
    m_search->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_search->setPlaceholderText(tr_("#IDS_Device_Searsh"));
    connect(m_search, &QLineEdit::textChanged, this, &DeviceListWidget::onSearchTextChanged);
    m_btnAdd = glyphButton("btnAddDevice", 0xF067, QString(),
                           QStringLiteral("QAbstractButton{background:none; border:none; color:#bfbfbf;}"
                                          "QAbstractButton:hover{background:rgb(210, 210, 210);}"));
    connect(m_btnAdd, &QPushButton::clicked, this, &DeviceListWidget::OnBtnAddDeviceClicked);
    m_btnRefresh = glyphButton("btnRefresh", 0xF021, tr_("#IDS_DeviceListFresh"),
                               QStringLiteral("#btnRefresh{background:none; border:none; color:#bfbfbf;}"
                                              "#btnRefresh:hover{background:rgb(210, 210, 210);}"));
    connect(m_btnRefresh, &QPushButton::clicked, this, &DeviceListWidget::OnBtnRefreshClicked);
    h->addWidget(m_btnList);
    h->addWidget(m_search);
    h->addStretch();
    h->addWidget(m_btnAdd);
    h->addWidget(m_btnRefresh);
    m_headers->addWidget(header);

    auto *editHeader = new QWidget;
    editHeader->setObjectName(QStringLiteral("headerEdit"));
    editHeader->setFixedHeight(46);
    editHeader->setStyleSheet(barStyle);
    auto *e = new QHBoxLayout(editHeader);
    e->setContentsMargins(24, 0, 24, 0);
    auto *editBtn = new QPushButton(tr_("#IDS_NetworkGroupEdit"));
    editBtn->setObjectName(QStringLiteral("editBtn"));
    editBtn->setStyleSheet(VXStyle::qssTabSelectorButton);
    editBtn->setEnabled(false);
    auto *reback = glyphButton("btnReback", 0xF112, tr_("#IDS_EditDeviceGroupReturn"),
                               QStringLiteral("#btnReback{background:none; border:none; color:#bfbfbf;}"
                                              "#btnReback:hover{background:rgb(210, 210, 210);}"));
    connect(reback, &QPushButton::clicked, this, &DeviceListWidget::finishEditNetGroup);
    e->addWidget(editBtn);
    e->addStretch();
    e->addWidget(reback);
    m_headers->addWidget(editHeader);
    lay->addWidget(m_headers);

    m_allList = new WDeviceList;
    m_allList->setObjectName(QStringLiteral("ALL_DEVICE_LIST"));
    m_allList->setMode(0);
    m_allList->addGroup(kLocal, tr_("#IDS_DeviceGroup_Local"), QString(), true);
    m_allList->addGroup(kNetwork, tr_("#IDS_DeviceGroup_Network"), QString(), true);
    m_allList->addGroup(QStringLiteral("ID_DEVGROUP_VIRTUAL"), tr_("#IDS_DeviceGroup_Offline"), QString(), false);
    m_allList->addGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_HAND_HELD"), tr_("#ID_STRING_HAND_HELD"),
                        QStringLiteral("ID_DEVGROUP_VIRTUAL"), false);
    m_allList->addGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT"), tr_("#ID_STRING_FIXED_MOUNT"),
                        QStringLiteral("ID_DEVGROUP_VIRTUAL"), false);
    m_allList->addGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_ENGINE"), tr_("#ID_STRING_OEM_ENGINE"),
                        QStringLiteral("ID_DEVGROUP_VIRTUAL"), false);
    connect(m_allList, &WDeviceList::deviceClicked, this, &DeviceListWidget::OnDeviceClicked);
    connect(m_allList, &WDeviceList::deviceDClicked, this, &DeviceListWidget::OnDeviceDClicked);
    connect(m_allList, &WDeviceList::deviceListChanged, this, &DeviceListWidget::deviceListChanged);
    connect(m_allList, &WDeviceList::editAlias, this, &DeviceListWidget::onEditAliasSlot);
    connect(m_allList, &WDeviceList::deviceBlink, this, &DeviceListWidget::deviceBlink);
    connect(m_allList, &WDeviceList::addDevToNetGroup, this, &DeviceListWidget::addDevToNetGroup);
    lay->addWidget(m_allList, 1);
    loadVirtualDevices();
}

void DeviceListWidget::loadVirtualDevices()
{
    static const QMap<QString, QString> kGroups = {
        {QStringLiteral("HandScan"), QStringLiteral("ID_DEVICEGROUP_VIRTUAL_HAND_HELD")},
        {QStringLiteral("FixedScan"), QStringLiteral("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT")},
        {QStringLiteral("OEMScan"), QStringLiteral("ID_DEVICEGROUP_VIRTUAL_ENGINE")},
    };
    QString group;
    const VXModelMap &models = VXDeviceConfigs::instance()->models();
    for (auto category = models.cbegin(); category != models.cend(); ++category) {
        // A category of its own follows the known one before it.
        group = kGroups.value(category.key(), group);
        for (const VXModelInfo &m : category.value()) {
            if (m.hide || m.xml.isEmpty())
                continue;
            VXDeviceInfoMap info;
            info[QStringLiteral("offLine_xml")] = m.xml;
            info[QStringLiteral("offLine")] = QStringLiteral("1");
            info[QStringLiteral("Product Name")] = m.name;
            m_allList->updateDevice(group, QStringLiteral("offLine_") + m.name, info, true);
        }
    }
}

void DeviceListWidget::OnDeviceUpdated(QString device_id, VXDeviceInfoMap device_info)
{
    const bool local = device_info.contains(QStringLiteral("Device Type"));
    m_allList->updateDevice(local ? kLocal : kNetwork, device_id, device_info, false);
    m_allList->setFilter(m_search->text());
    // The remembered device is back after a refresh: selected again (which announces it).
    if (!m_announced && !m_selectedId.isEmpty() && !m_selectedInfo.isEmpty())
        m_allList->reselectCurrent();
}

bool DeviceListWidget::reselectOrSelectFirst()
{
    // A re-selection announces itself through the list's click.
    if (m_allList->reselectCurrent())
        return true;
    VXDeviceInfoMap info;
    m_selectedId = m_allList->selectFirstDevice(info, false);
    m_selectedInfo = info;
    return false;
}

void DeviceListWidget::OnSerialPortDeviceEnumEnd()
{
    if (m_announced || reselectOrSelectFirst())
        return;
    if (m_selectedId.isEmpty()) {
        emit deviceListChanged();
        return;
    }
    emit deviceClicked(m_selectedId, m_selectedInfo);
    m_announced = true;
}

void DeviceListWidget::OnDeviceOffLine(QString device_id)
{
    const QPair<QString, QString> current = m_allList->currentDevice();
    m_allList->removeDevice(device_id);
    if (current.second != device_id)
        return;
    VXDeviceInfoMap info;
    const QString id = m_allList->selectFirstDevice(info, false);
    if (id.isEmpty())
        emit deviceListChanged();
    else
        emit deviceClicked(id, info);
}

void DeviceListWidget::OnDeviceClicked(QString group_id, QString device_id)
{
    VXDeviceInfoMap info;
    if (!m_allList->deviceInfos(device_id, info, group_id))
        return;
    m_announced = true;
    m_selectedId = device_id;
    m_selectedInfo = info;
    emit deviceClicked(device_id, info);
}

void DeviceListWidget::OnDeviceDClicked(QString group_id, QString device_id)
{
    VXDeviceInfoMap info;
    if (m_allList->deviceInfos(device_id, info, group_id))
        emit deviceDClicked(device_id, info);
}

void DeviceListWidget::onSearchTextChanged(QString text)
{
    m_allList->setFilter(text);
    if (reselectOrSelectFirst())
        return;
    if (m_selectedId.isEmpty())
        emit deviceListChanged();
    else
        emit deviceClicked(m_selectedId, m_selectedInfo);
}

void DeviceListWidget::refresh(int delayMs)
{
    m_announced = false;
    m_allList->clearDiscoveredDevices();
    emit deviceListChanged();
    if (m_kit) {
        m_kit->setDelayEnumTime(delayMs);
        m_kit->refreshDeviceScan(kScanAll);
    }
}

void DeviceListWidget::OnBtnRefreshClicked() { refresh(0); }

void DeviceListWidget::OnDeviceChange(bool, bool, QString, int nDelayTime) { refresh(nDelayTime); }

void DeviceListWidget::OnGroupEditBtnClicked()
{
    USBDeviceManager::instance()->setEnable(false);
    disconnect(m_kit, &VXDeviceKit::serialPortDeviceEnumEnd, this, &DeviceListWidget::OnSerialPortDeviceEnumEnd);
    m_editing = true;
    m_headers->setCurrentIndex(1);
    QList<VXDeviceInfoMap> rows;
    if (WDeviceGroupItem *network = m_allList->findGroup(kNetwork))
        for (WBaseDeviceListItem *item : network->items())
            rows.append(item->deviceInfos());
    m_search->hide();
    emit readyToEditNetGroup(rows);
}

void DeviceListWidget::editNetGroupListRefresh(QList<QMap<QString, QString>>)
{
    // The ungrouped devices are listed by the group editor itself for now.
}

void DeviceListWidget::RebackDeviceListWidget()
{
    USBDeviceManager::instance()->setEnable(true);
    connect(m_kit, &VXDeviceKit::serialPortDeviceEnumEnd, this, &DeviceListWidget::OnSerialPortDeviceEnumEnd,
            Qt::UniqueConnection);
    m_editing = false;
    m_headers->setCurrentIndex(0);
    m_search->show();
    refresh(0);
}

void DeviceListWidget::OnBtnAddDeviceClicked()
{
    AddDeviceDlg dlg;
    if (dlg.exec() == 1)
        ToastLabel::toast(this, tr_("#IDS_AddDevice_Success"), 3000, 12);
}

void DeviceListWidget::onEditAliasSlot(QString device_id)
{
    VXDeviceInfoMap info;
    if (!m_allList->deviceInfos(device_id, info, kNetwork))
        m_allList->deviceInfos(device_id, info, kLocal);
    DeviceAliasEditDlg dlg(info);
    if (dlg.exec() != 1)
        return;
    const QString sn = info.value(QStringLiteral("Serial Number"));
    const QString alias = dlg.aliasText();
    VXDeviceAlias::instance()->setAlias(sn, alias);
    m_allList->updateAlias(sn, alias);
}
