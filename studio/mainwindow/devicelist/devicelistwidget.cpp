#include "devicelistwidget.h"

#include "adddevicedlg.h"
#include "devicealiasdlg.h"
#include "mainwindowlogging.h"
#include "toastlabel.h"
#include "usbdevicemanager.h"
#include "vxdevicealias.h"
#include "vxdeviceconfigs.h"
#include "vxdevicekit.h"
#include "vxdevicelogconnectmanager.h"
#include "vxiconhelper.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
const QString kLocal = QStringLiteral("ID_DEVGROUP_LOCAL");
const QString kNetwork = QStringLiteral("ID_DEVGROUP_NETWORK");
constexpr auto kScanAll = EScanType(ScanLocal | ScanNetwork);
// How long a refresh waits for the readers' answers before it drops the rows of the silent ones.
constexpr int kAnswerWaitMs = 4000;

QPushButton *glyphButton(const char *name, int glyph, const QString &toolTip)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(30, 30);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(toolTip);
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
    m_unansweredTimer = new QTimer(this);
    m_unansweredTimer->setSingleShot(true);
    connect(m_unansweredTimer, &QTimer::timeout, this, &DeviceListWidget::dropUnansweredRows);
    QTimer::singleShot(300, this, [this] {
        m_scanStarted = true;
        m_kit->startDeviceScan(kScanAll, VXSettings::localSettingInt(QStringLiteral("netDevFreshTimes")) * 1000);
    });
    m_kit->setCheckDeviceAliveTime(VXSettings::localSettingInt(QStringLiteral("deviceAliveTimes")));
}

DeviceListWidget::~DeviceListWidget()
{
    qCDebug(lcMainWindow) << "DeviceListWidget::~DeviceListWidget";
    m_kit->stopDeviceScan(kScanAll);
}

WDeviceList *DeviceListWidget::makeList(const char *name, int type)
{
    auto *list = new WDeviceList(m_lists);
    list->setObjectName(QLatin1String(name));
    list->setMode(type);
    m_lists->addWidget(list);
    return list;
}

void DeviceListWidget::initUi()
{
    setStyleSheet(QStringLiteral(".QWidget{background-color:rgb(240, 240, 240);}"
                                 "#headerNormal, #headerEdit{border-radius:0px; border-bottom:1px solid #cbcfd6;}"
                                 "#groupEditBtn{background:none; border:none; color:#0c3484;}"
                                 "#groupEditBtn:hover{background:rgb(210, 210, 210);}"
                                 "#editSearch{font-size:14px;}"
                                 // Dark enough to read as live; pale only while disabled.
                                 "#btnAddDevice, #btnRefresh, #btnReback{background:none; border:none; color:#595959;}"
                                 "#btnAddDevice:hover, #btnRefresh:hover, #btnReback:hover{background:rgb(210, 210, 210);}"
                                 "#btnAddDevice:disabled, #btnRefresh:disabled, #btnReback:disabled{color:#c8c8c8;}"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 3, 0, 3);
    lay->setSpacing(0);
    m_headers = new QStackedWidget(this);
    m_headers->setFixedHeight(46);
    auto *header = new QWidget(m_headers);
    header->setObjectName(QStringLiteral("headerNormal"));
    header->setFixedHeight(46);
    auto *h = new QHBoxLayout(header);
    h->setContentsMargins(24, 0, 24, 0);
    QFont bold = font();
    bold.setWeight(75);
    const auto tabButton = [&](const char *name, const char *key, bool enabled) {
        auto *b = new QPushButton(tr_(key), header);
        b->setObjectName(QLatin1String(name));
        b->setEnabled(enabled);
        b->setStyleSheet(VXStyle::qssTabSelectorButton);
        b->setFont(bold);
        VXUIHelper::setFixedWidthByText(b, b->text(), bold, 4);
        return b;
    };
    m_btnList = tabButton("devListBtn", "#IDS_DeviceList", false);
    connect(m_btnList, &QPushButton::clicked, this, &DeviceListWidget::OnListBtnClicked);
    m_btnGroup = tabButton("devGroupBtn", "#IDS_DeviceGroup", true);
    connect(m_btnGroup, &QPushButton::clicked, this, &DeviceListWidget::OnGroupBtnClicked);
    m_btnGroupEdit = glyphButton("groupEditBtn", 0xF040, tr_("#IDS_EditDeviceGroup"));
    m_btnGroupEdit->setParent(header);
    m_btnGroupEdit->hide();
    connect(m_btnGroupEdit, &QPushButton::clicked, this, &DeviceListWidget::OnGroupEditBtnClicked);
    m_search = new QLineEdit(header);
    m_search->setObjectName(QStringLiteral("editSearch"));
    m_search->setFixedHeight(30);
    m_search->setPlaceholderText(tr_("#IDS_Device_Searsh"));
    connect(m_search, &QLineEdit::textChanged, this, &DeviceListWidget::onSearchTextChanged);
    m_btnAdd = glyphButton("btnAddDevice", 0xF067, tr_("#IDS_AddDevice"));
    m_btnAdd->setParent(header);
    connect(m_btnAdd, &QPushButton::clicked, this, &DeviceListWidget::OnBtnAddDeviceClicked);
    m_btnRefresh = glyphButton("btnRefresh", 0xF021, tr_("#IDS_DeviceListFresh"));
    m_btnRefresh->setParent(header);
    connect(m_btnRefresh, &QPushButton::clicked, this, &DeviceListWidget::OnBtnRefreshClicked);
    h->addWidget(m_btnList);
    h->addWidget(m_btnGroup);
    h->addWidget(m_btnGroupEdit);
    h->addWidget(m_search);
    h->addStretch();
    h->addWidget(m_btnAdd);
    h->addWidget(m_btnRefresh);
    m_headers->addWidget(header);

    auto *editHeader = new QWidget(m_headers);
    editHeader->setObjectName(QStringLiteral("headerEdit"));
    editHeader->setFixedHeight(46);
    auto *e = new QHBoxLayout(editHeader);
    e->setContentsMargins(24, 0, 24, 0);
    auto *editBtn = new QPushButton(tr_("#IDS_NetworkGroupEdit"), editHeader);
    editBtn->setObjectName(QStringLiteral("editBtn"));
    editBtn->setStyleSheet(VXStyle::qssTabSelectorButton);
    editBtn->setEnabled(false);
    auto *reback = glyphButton("btnReback", 0xF112, tr_("#IDS_EditDeviceGroupReturn"));
    reback->setParent(editHeader);
    connect(reback, &QPushButton::clicked, this, &DeviceListWidget::finishEditNetGroup);
    e->addWidget(editBtn);
    e->addStretch();
    e->addWidget(reback);
    m_headers->addWidget(editHeader);
    lay->addWidget(m_headers);

    m_lists = new QStackedWidget(this);
    m_lists->setObjectName(QStringLiteral("stackDeviceLists"));
    m_allList = makeList("ALL_DEVICE_LIST", 0);
    m_groupList = makeList("GROUP_DEVICE_LIST", 1);
    m_editList = makeList("EDIT_GROUP_LIST", 2);
    m_allList->addGroup(kLocal, tr_("#IDS_DeviceGroup_Local"), QString(), true);
    m_allList->addGroup(kNetwork, tr_("#IDS_DeviceGroup_Network"), QString(), true);
    m_allList->addGroup(QStringLiteral("ID_DEVGROUP_VIRTUAL"), tr_("#IDS_DeviceGroup_Offline"), QString(), false);
    m_allList->addGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_HAND_HELD"), tr_("#ID_STRING_HAND_HELD"),
                        QStringLiteral("ID_DEVGROUP_VIRTUAL"), false);
    m_allList->addGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT"), tr_("#ID_STRING_FIXED_MOUNT"),
                        QStringLiteral("ID_DEVGROUP_VIRTUAL"), false);
    m_allList->addGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_ENGINE"), tr_("#ID_STRING_OEM_ENGINE"),
                        QStringLiteral("ID_DEVGROUP_VIRTUAL"), false);
    m_editList->addGroup(WDeviceList::ungroupId(), tr_("#IDS_DeviceGroup_Unknow"), QString(), true);
    for (WDeviceList *list : {m_allList, m_groupList}) {
        connect(list, &WDeviceList::deviceClicked, this, &DeviceListWidget::OnDeviceClicked);
        connect(list, &WDeviceList::deviceDClicked, this, &DeviceListWidget::OnDeviceDClicked);
        connect(list, &WDeviceList::deviceListChanged, this, &DeviceListWidget::deviceListChanged);
    }
    connect(m_allList, &WDeviceList::editAlias, this, &DeviceListWidget::onEditAliasSlot);
    connect(m_allList, &WDeviceList::deviceBlink, this, &DeviceListWidget::deviceBlink);
    connect(m_editList, &WDeviceList::addDevToNetGroup, this, &DeviceListWidget::addDevToNetGroup);
    m_lists->setCurrentWidget(m_allList);
    lay->addWidget(m_lists, 1);
    m_unknownModels = new QLabel(this);
    m_unknownModels->setObjectName(QStringLiteral("labUnknownModels"));
    m_unknownModels->setWordWrap(true);
    m_unknownModels->setContentsMargins(24, 8, 24, 8);
    m_unknownModels->setStyleSheet(QStringLiteral("color:#595959; font-size:13px;"));
    m_unknownModels->hide();
    lay->addWidget(m_unknownModels);
    m_currentList = m_allList;
    loadVirtualDevices();
}

void DeviceListWidget::loadVirtualDevices()
{
    if (!m_allList)
        return;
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
            if (m.set == QLatin1String("RFID"))
                info[QStringLiteral("rfid")] = QStringLiteral("1");
            if (m.vision)
                info[QStringLiteral("ZQI SUPPORT")] = QStringLiteral("1");
            m_allList->updateDevice(group, QStringLiteral("offLine_") + m.name, info, true);
        }
    }
}

void DeviceListWidget::OnDeviceUpdated(QString device_id, VXDeviceInfoMap device_info)
{
    m_unanswered.remove(device_id);
    const bool local = device_info.contains(QStringLiteral("Device Type"));
    noteUnknownModel(device_id, device_info, m_allList->updateDevice(local ? kLocal : kNetwork, device_id, device_info, false));
    m_allList->setFilter(m_search->text());
    if (!local) {
        if (!device_info.value(QStringLiteral("Log Port")).isEmpty())
            VXDeviceLogConnectManager::instance()->addDevice(device_id, device_info);
        // A missing or non-numeric value counts as 0.
        const int supported = device_info.value(QStringLiteral("Supp Gr")).toInt();
        const int enabled = device_info.value(QStringLiteral("Gr En")).toInt();
        if (supported == 1 && !m_editing) {
            if (enabled == 1) {
                m_groupList->updateDevice(device_info.value(QStringLiteral("Gr Name")) + QLatin1Char('-')
                                              + device_info.value(QStringLiteral("Gr Mst SN")),
                                          device_id, device_info, false);
            } else if (enabled == 0) {
                m_groupList->updateDevice(WDeviceList::ungroupId(), device_id, device_info, false);
                m_editList->updateDevice(WDeviceList::ungroupId(), device_id, device_info, false);
            }
        }
    }
    // The remembered device is back after a refresh: selected again (which announces it).
    if (!m_announced && !m_selectedId.isEmpty() && !m_selectedInfo.isEmpty() && m_currentList == m_allList)
        m_allList->reselectCurrent();
}

// Both groups always exist, so a device the list does not file is one the model catalogue
// does not know: it answers but is not shown, and the user is told how many there are.
void DeviceListWidget::noteUnknownModel(const QString &deviceId, const VXDeviceInfoMap &info, bool filed)
{
    if (filed) {
        if (m_unknown.remove(deviceId))
            showUnknownModels();
        return;
    }
    const QString product = info.value(QStringLiteral("Product Name"));
    if (!m_unknownLogged.contains(deviceId)) {
        m_unknownLogged.insert(deviceId);
        qCInfo(lcMainWindow).noquote() << "device" << deviceId << "answers as model" << product
                                       << "(serial number" << info.value(QStringLiteral("Serial Number"))
                                       << "), which the model catalogue does not list: not shown";
    }
    m_unknown.insert(deviceId, product);
    showUnknownModels();
}

void DeviceListWidget::showUnknownModels()
{
    const int count = m_unknown.size();
    m_unknownModels->setVisible(count > 0);
    if (count > 0)
        m_unknownModels->setText(tr_("#IDS_DeviceList_UnknownModels").arg(count));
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
    if (!m_allList || m_announced)
        return;
    if (m_allList->reselectCurrent()) {
        m_announced = true;
        return;
    }
    VXDeviceInfoMap info;
    m_selectedId = m_allList->selectFirstDevice(info, false);
    m_selectedInfo = info;
    if (m_selectedId.isEmpty()) {
        emit deviceListChanged();
        return;
    }
    if (m_currentList == m_allList)
        emit deviceClicked(m_selectedId, m_selectedInfo);
    m_announced = true;
}

void DeviceListWidget::OnDeviceOffLine(QString device_id)
{
    if (!m_allList)
        return;
    if (m_unknown.remove(device_id))
        showUnknownModels();
    const QPair<QString, QString> current = m_allList->currentDevice();
    m_allList->removeDevice(device_id);
    emit deviceLeft(device_id);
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
    if (!m_allList->deviceInfos(device_id, info, group_id) && !m_groupList->deviceInfos(device_id, info, group_id))
        return;
    m_announced = true;
    m_selectedId = device_id;
    m_selectedInfo = info;
    emit deviceClicked(device_id, info);
}

void DeviceListWidget::OnDeviceDClicked(QString group_id, QString device_id)
{
    VXDeviceInfoMap info;
    if (m_allList->deviceInfos(device_id, info, group_id) || m_groupList->deviceInfos(device_id, info, group_id))
        emit deviceDClicked(device_id, info);
}

void DeviceListWidget::onSearchTextChanged(QString text)
{
    if (!m_allList)
        return;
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
    // The rows stay where they are while the readers answer again: a row emptied under the
    // mouse let a click meant for one reader land on the next. Rows nobody answered for go
    // once the answers are in; the selection stays on its row throughout.
    for (WDeviceGroupItem *g : m_allList->groups()) {
        if (WDeviceList::isVirtualGroup(g->objectName()))
            continue;
        for (WBaseDeviceListItem *row : g->items())
            m_unanswered.insert(row->objectName());
    }
    m_unansweredTimer->start(qMax(0, delayMs) + kAnswerWaitMs);
    m_unknown.clear();
    showUnknownModels();
    m_groupList->clear();
    m_editList->clear();
    if (!qApp->property("LOG_CONN_NO_FRESH").toBool())
        VXDeviceLogConnectManager::instance()->clear();
    // The page shows the device again when it answers (it is re-selected then).
    emit deviceListChanged();
    if (m_kit) {
        m_kit->setDelayEnumTime(delayMs);
        m_kit->refreshDeviceScan(kScanAll);
    }
}

void DeviceListWidget::dropUnansweredRows()
{
    const QSet<QString> gone = m_unanswered;
    m_unanswered.clear();
    const QString selected = m_allList->currentDevice().second;
    for (const QString &id : gone) {
        m_allList->removeDevice(id);
        emit deviceLeft(id);
    }
    if (!gone.contains(selected))
        return;
    // A reader still there is selected instead.
    VXDeviceInfoMap info;
    m_selectedId = m_allList->selectFirstDevice(info, false);
    m_selectedInfo = info;
    if (!m_selectedId.isEmpty())
        emit deviceClicked(m_selectedId, m_selectedInfo);
    else
        emit deviceListChanged();
}

void DeviceListWidget::OnBtnRefreshClicked() { refresh(0); }

void DeviceListWidget::OnDeviceChange(bool, bool, QString, int nDelayTime) { refresh(nDelayTime); }

void DeviceListWidget::OnListBtnClicked()
{
    m_btnList->setEnabled(false);
    m_btnGroup->setEnabled(true);
    m_lists->setCurrentWidget(m_allList);
    m_allList->reselectCurrent();
    m_currentList = m_allList;
    m_btnGroupEdit->hide();
    m_search->show();
    emit deviceClicked(m_selectedId, m_selectedInfo);
}

void DeviceListWidget::showGroupView()
{
    m_btnList->setEnabled(true);
    m_btnGroup->setEnabled(false);
    m_lists->setCurrentWidget(m_groupList);
    m_currentList = m_groupList;
    m_groupList->reselectCurrent();
    m_btnGroupEdit->show();
    m_search->hide();
}

void DeviceListWidget::OnGroupBtnClicked() { showGroupView(); }

void DeviceListWidget::OnGroupEditBtnClicked()
{
    USBDeviceManager::instance()->setEnable(false);
    disconnect(m_kit, &VXDeviceKit::serialPortDeviceEnumEnd, this, &DeviceListWidget::OnSerialPortDeviceEnumEnd);
    m_editing = true;
    m_headers->setCurrentIndex(1);
    m_lists->setCurrentWidget(m_editList);
    QList<VXDeviceInfoMap> rows;
    m_groupList->allDeviceInfos(rows);
    m_search->hide();
    emit readyToEditNetGroup(rows);
}

void DeviceListWidget::editNetGroupListRefresh(QList<QMap<QString, QString>> list)
{
    m_editList->clear();
    for (const QMap<QString, QString> &info : qAsConst(list)) {
        const auto en = info.constFind(QStringLiteral("Gr En"));
        if (en == info.cend() || *en != QLatin1String("0"))
            continue;
        m_editList->updateDevice(
            WDeviceList::ungroupId(), info.value(QStringLiteral("Serial Number")), info, false);
    }
}

void DeviceListWidget::RebackDeviceListWidget()
{
    USBDeviceManager::instance()->setEnable(true);
    connect(m_kit, &VXDeviceKit::serialPortDeviceEnumEnd, this, &DeviceListWidget::OnSerialPortDeviceEnumEnd,
            Qt::UniqueConnection);
    m_editing = false;
    m_headers->setCurrentIndex(0);
    if (m_currentList == m_groupList)
        showGroupView();
    else
        OnListBtnClicked();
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
    for (WDeviceList *list : {m_allList, m_groupList, m_editList})
        list->updateAlias(sn, alias);
}
