#include "deviceupgradelist.h"

#include "deviceupgradeitem.h"

#include <QCheckBox>
#include <QHostAddress>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 70;

quint32 ipv4Of(const VXDeviceInfoMap &info)
{
    QHostAddress address;
    if (!address.setAddress(info.value(QStringLiteral("Ip Address"))) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return 0;
    return address.toIPv4Address();
}
} // namespace

DeviceUpgradeList::DeviceUpgradeList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("deviceList"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignLeft);
    scroll->setStyleSheet(QStringLiteral("background-color:transparent;"));
    v->addWidget(scroll);
    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setFixedHeight(kRowHeight);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    scroll->setWidget(m_content);
}

void DeviceUpgradeList::updateDevice(const QString &deviceId, const VXDeviceInfoMap &info)
{
    if (DeviceUpgradeItem *row = m_items.value(deviceId)) {
        row->setDeviceInfo(info);
        return;
    }
    auto *row = new DeviceUpgradeItem(deviceId, m_content);
    row->checkBox()->setChecked(m_allChecked);
    row->setDeviceInfo(info);
    const quint32 address = ipv4Of(info);
    int at = 0;
    while (at < m_rowAddresses.size() && m_rowAddresses.at(at) <= address)
        ++at;
    m_contentLayout->insertWidget(at, row);
    m_rowAddresses.insert(at, address);
    m_items.insert(deviceId, row);
    m_content->setFixedHeight(kRowHeight * m_items.size());
    connect(row, &DeviceUpgradeItem::signal_deviceUpgrade, this, &DeviceUpgradeList::slot_deviceUpgrade);
}

QStringList DeviceUpgradeList::checkedDeviceIds() const
{
    QStringList ids;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        const QCheckBox *box = it.value()->checkBox();
        if (box->isChecked() && !box->isHidden())
            ids.append(it.key());
    }
    return ids;
}

QList<DeviceUpgradeItem *> DeviceUpgradeList::rows() const
{
    QList<DeviceUpgradeItem *> out;
    for (int i = 0; i < m_contentLayout->count(); ++i) {
        if (auto *row = qobject_cast<DeviceUpgradeItem *>(m_contentLayout->itemAt(i)->widget()))
            out.append(row);
    }
    return out;
}

void DeviceUpgradeList::clear()
{
    for (DeviceUpgradeItem *row : qAsConst(m_items)) {
        m_contentLayout->removeWidget(row);
        delete row;
    }
    m_items.clear();
    m_rowAddresses.clear();
}

void DeviceUpgradeList::setAllChecked(bool checked)
{
    m_allChecked = checked;
    for (DeviceUpgradeItem *row : qAsConst(m_items))
        row->checkBox()->setChecked(checked);
}

void DeviceUpgradeList::slot_deviceUpgrade(QString device_id)
{
    emit signal_deviceUpgrade(device_id);
}
