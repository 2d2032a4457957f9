#include "changenetworksettingdlg.h"

#include "ipeditwidget.h"
#include "mainframe.h"
#include "os/pingprobe.h"
#include "toastlabel.h"
#include "togglebutton.h"
#include "vxdatastreamframe.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicequeue.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QNetworkInterface>
#include <QVBoxLayout>

using VXText::tr_;

ChangeNetworkSettingDlg::ChangeNetworkSettingDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("ChangeNetworkSettingDlg"));
    initLayout();
    connect(VXDeviceKit::Instance(), &VXDeviceKit::deviceNetworkChanged, this,
            &ChangeNetworkSettingDlg::OnDeviceNetworkChanged);
    m_timer.setInterval(20000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        MainFrame::closeWaitting();
        ToastLabel::toast(this, tr_("#IDS_SetNetworkFail_Tips"), 3000, 12);
        updateEditable(true);
    });
    setFixedSize(600, 300);
    setTitle(tr_("#IDS_NetworkSettings"));
    // The octet fields have no frame of their own: without a border they vanish into the page;
    // greyed while DHCP assigns the address.
    contentWidget()->setStyleSheet(QStringLiteral(
        "*{font-size:14px; color:#000000;}"
        "QLineEdit{border:1px solid #b4b4b4; border-radius:2px; background:#ffffff;}"
        "QLineEdit:disabled{background:#f0f0f0; color:#8c8c8c; border-color:#d9d9d9;}"));
    auto *columns = new QHBoxLayout(contentWidget());
    auto *left = new QVBoxLayout;
    left->setSpacing(20);
    left->setContentsMargins(12, 6, 12, 0);
    m_local = new QListWidget;
    m_local->setObjectName(QStringLiteral("listLocalAddresses"));
    auto *header = new QListWidgetItem(tr_("#IDS_Local_IP_Address"), m_local);
    header->setFlags(Qt::NoItemFlags);
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
        if (nic.type() == QNetworkInterface::Unknown || nic.type() == QNetworkInterface::Virtual)
            continue;
        if (nic.name().contains(QLatin1String("aTrust")) || nic.humanReadableName().contains(QLatin1String("aTrust")))
            continue;
        if (!(nic.flags() & QNetworkInterface::IsUp) || !(nic.flags() & QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry &e : nic.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && e.ip() != QHostAddress(QHostAddress::LocalHost)
                && !e.broadcast().isNull())
                new QListWidgetItem(e.ip().toString(), m_local);
        }
    }
    left->addWidget(m_local);
    columns->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(20);
    right->setContentsMargins(24, 12, 24, 0);
    // In place before its rows: their labels are measured in the page's font.
    columns->addLayout(right, 2);
    m_dhcp = new ToggleButton;
    m_dhcp->setObjectName(QStringLiteral("toggleDhcp"));
    applyToggleButtonStyle(m_dhcp);
    m_dhcp->setFixedSize(72, 28);
    m_dhcp->setText(tr_("#IDS_Toggle_Off"), tr_("#IDS_Toggle_On"));
    m_address = new IpEditWidget;
    m_address->setHostAddressMode();
    m_mask = new IpEditWidget;
    m_gateway = new IpEditWidget;
    m_gateway->setHostAddressMode();
    for (IpEditWidget *e : {m_address, m_mask, m_gateway})
        e->setEditHeight(30);
    QList<QLabel *> labels;
    for (const auto &row : {qMakePair(QStringLiteral("DHCP"), static_cast<QWidget *>(m_dhcp)),
                            qMakePair(tr_("#IDS_IPAddress"), static_cast<QWidget *>(m_address)),
                            qMakePair(tr_("#IDS_SubNetMask"), static_cast<QWidget *>(m_mask)),
                            qMakePair(tr_("#IDS_Gateway"), static_cast<QWidget *>(m_gateway))}) {
        QWidget *w = VXUIHelper::createLabeledRow(row.first, row.second, 80);
        labels << w->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        right->addWidget(w);
    }
    // One label column, as wide as its longest text ("Subnet mask:" outgrows 80 px).
    int labelWidth = 80;
    for (QLabel *l : qAsConst(labels)) {
        l->ensurePolished();
        labelWidth = qMax(labelWidth, l->sizeHint().width() + 4);
    }
    for (QLabel *l : qAsConst(labels))
        l->setFixedWidth(labelWidth);
    right->addStretch();
    connect(m_dhcp, &ToggleButton::checkedChanged, this, [this](bool checked) {
        for (IpEditWidget *e : {m_address, m_mask, m_gateway})
            e->setEnabled(!checked);
        if (!checked)
            m_address->setFocusFirst();
    });
    setFooterButtons(true, true);
    footerWidget()->setStyleSheet(QStringLiteral("QPushButton:disabled{background:#C0C0C0;}"));
}

ChangeNetworkSettingDlg::~ChangeNetworkSettingDlg() { MainFrame::closeWaitting(); }

void ChangeNetworkSettingDlg::setDeviceInfo(const QMap<QString, QString> &networkMap, const QString &deviceId,
                                            const VXDeviceInfoMap &deviceInfo)
{
    m_map = networkMap;
    m_deviceId = deviceId;
    m_deviceInfo = deviceInfo;
    m_address->setText(m_map.value(QStringLiteral("Ip Address")));
    m_mask->setText(m_map.value(QStringLiteral("SubNetmask")));
    m_gateway->setText(m_map.value(QStringLiteral("Gateway Address")));
    m_dhcp->setChecked(m_map.value(QStringLiteral("Use DHCP")) == QLatin1String("1"));
    emit m_dhcp->checkedChanged(m_dhcp->isChecked());
    m_initialAddress = m_address->text();
    m_address->setFocusFirst();
}

void ChangeNetworkSettingDlg::refuse(const char *key) { ToastLabel::toast(this, tr_(key), 3000, 12); }

bool ChangeNetworkSettingDlg::pingAddress(const QString &address)
{
    return PingProbe::probe(address) == PingProbe::InUse;
}

QString ChangeNetworkSettingDlg::netdenCommand(const QMap<QString, QString> &m)
{
    if (m.value(QStringLiteral("Use DHCP")) == QLatin1String("1"))
        return QStringLiteral("@NETDEN1");
    return QStringLiteral("@NETDEN0,LPA%1,SMK%2,GIP%3")
        .arg(m.value(QStringLiteral("Ip Address")), m.value(QStringLiteral("SubNetmask")),
             m.value(QStringLiteral("Gateway Address")));
}

bool ChangeNetworkSettingDlg::onOk()
{
    if (!m_dhcp->isChecked()) {
        if (!m_address->isValid() || !m_mask->isValid() || !m_gateway->isValid()) {
            refuse("#IDS_NetworkFormat_Error");
            return false;
        }
        m_map[QStringLiteral("Ip Address")] = m_address->text();
        m_map[QStringLiteral("SubNetmask")] = m_mask->text();
        m_map[QStringLiteral("Gateway Address")] = m_gateway->text();
        const QString address = m_address->text();
        for (int i = 1; i < m_local->count(); ++i) {
            if (m_local->item(i)->text() == address) {
                refuse("#ID_TEXT_IP_ERROR");
                return false;
            }
        }
        if (address != m_initialAddress && pingAddress(address)) {
            refuse("#ID_TEXT_IP_ERROR");
            return false;
        }
    }
    m_map[QStringLiteral("Use DHCP")] = m_dhcp->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (m_map.contains(QStringLiteral("usb")))
        changeOverSerial();
    else
        changeOverNetwork();
    return false;
}

void ChangeNetworkSettingDlg::changeOverSerial()
{
    QScopedPointer<VXDeviceConnector> connector(new VXDeviceConnector);
    connector->updateDeviceInfo(m_deviceId, m_deviceInfo);
    connector->connectDevice(true, true);
    TagList tags;
    QPointer<VXDeviceCommand> command = connector->command();
    const bool sent = command
        && command->queue().sendCommandParsed(
            DataProtocolShort, netdenCommand(m_map), tags, nullptr, 60000);
    connector->disconnectDevice(true);
    // Success needs the device to have acknowledged NETDEN: an answer without tags says nothing.
    int acknowledged = 0;
    bool failed = false;
    for (const auto &tag : qAsConst(tags)) {
        for (const auto &sub : tag.second) {
            QByteArray value;
            if (VXParseDataStreamResult(sub.data, value, DataProtocolShort) != DataResultAck) {
                failed = true;
                break;
            }
            ++acknowledged;
        }
    }
    if (sent && !failed && acknowledged > 0) {
        accept();
        return;
    }
    refuse("#IDS_SetNetworkFail_Tips");
}

void ChangeNetworkSettingDlg::changeOverNetwork()
{
    if (VXDeviceKit::Instance()->changeDeviceNetwork(m_map) != 0)
        return;
    MainFrame::showWaitting(tr_("#IDS_NetworkSetting"), QString());
    updateEditable(false);
}

void ChangeNetworkSettingDlg::OnDeviceNetworkChanged(QString device_sn, QString device_mac, int result)
{
    if (device_sn != m_map.value(QStringLiteral("Serial Number"))
        || device_mac != m_map.value(QStringLiteral("MAC Address")))
        return;
    MainFrame::closeWaitting();
    updateEditable(true);
    // Only a device that took the settings closes the dialog.
    if (result != 0) {
        refuse("#IDS_SetNetworkFail_Tips");
        return;
    }
    accept();
}

void ChangeNetworkSettingDlg::updateEditable(bool enable)
{
    if (enable)
        m_timer.stop();
    else
        m_timer.start();
    m_dhcp->setEnabled(enable);
    for (IpEditWidget *e : {m_address, m_mask, m_gateway})
        e->setEnabled(enable && !m_dhcp->isChecked());
    if (okButton())
        okButton()->setEnabled(enable);
}
