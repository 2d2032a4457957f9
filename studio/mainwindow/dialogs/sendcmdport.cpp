// The console's own-port panel: a serial port with explicit line settings or a USB command
// channel, opened on a connector of the console's own.

#include "sendcmddlg.h"

#include "mainframe.h"
#include "toastlabel.h"
#include "firmwareupgradewidget.h"
#include "vxdevicecommand.h"
#include "vxdevicekit.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxresultrecords.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDebug>
#include <QFileInfo>
#include <QTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>


using VXText::tr_;

namespace {
// The transport numbers the serial lines; the list names the node ("/dev/ttyUSB0") and
// remembers the number behind each name for opening.
QMap<QString, int> g_kitNumbers;

// Builds the list refreshPorts() shows and, as it goes, fills g_kitNumbers, which portNumber()
// needs to turn a node name back into a number. Entries are only added, so a name seen once still
// resolves after its port has left the list.
QStringList kitSerialPorts()
{
    QStringList names;
    for (const VXSerialPortInfo &port : VXDeviceKit::serialPorts()) {
        QString name = VXDeviceKit::serialPortNode(port.number);
        if (name.isEmpty())
            name = QStringLiteral("COM%1").arg(port.number);
        g_kitNumbers.insert(name, port.number);
        names.append(name);
    }
    return names;
}

QStringList kitChannels()
{
    QList<QString> names;
    VXDeviceKit::Instance()->enumDevicesUsbAndNet(names);
    return names;
}

// Both sources are file-wide, so replacing one changes the list of every VXComboBoxCOM from its
// next refreshPorts(). Neither is ever null, because the setters put the default back when given
// null.
VXComboBoxCOM::PortSource g_serialSource = &kitSerialPorts;
VXComboBoxCOM::PortSource g_channelSource = &kitChannels;

void runUpgrade(QPointer<VXDeviceConnector> connector)
{
    // The port is open already: the dialog neither connects nor checks the product.
    FirmwareUpgradeWidget dlg(connector, true);
    dlg.exec();
}

SendCmdDlg::UpgradeRunner g_upgradeRunner = &runUpgrade;

// A number with no node name counts as not existing, the same as a node that has gone from the
// file system.
bool serialNodeExists(int com)
{
    const QString node = VXDeviceKit::serialPortNode(com);
    return !node.isEmpty() && QFileInfo::exists(node);
}
} // namespace

VXComboBoxCOM::VXComboBoxCOM(QWidget *parent)
    : ComboBoxEx(parent)
{
}

void VXComboBoxCOM::setSerialPortSource(PortSource source)
{
    g_serialSource = source ? source : &kitSerialPorts;
}

void VXComboBoxCOM::setChannelSource(PortSource source)
{
    g_channelSource = source ? source : &kitChannels;
}

// Names recorded by kitSerialPorts() come from the map. Others are parsed: "COM7" gives 7, while
// an unrecorded "/dev/ttyUSB0" is no integer and gives 0, which openPort() treats as not openable.
int VXComboBoxCOM::portNumber(const QString &name)
{
    const auto known = g_kitNumbers.constFind(name);
    if (known != g_kitNumbers.constEnd())
        return known.value();
    bool ok = false;
    const int key = QString(name).remove(QStringLiteral("COM")).toInt(&ok);
    return ok ? key : 0;
}

// Sorts by number rather than by text, since QMap keeps its keys ordered: "COM10", "COM2" comes
// back as "COM2", "COM10". When names share a number, the first one stays.
QStringList VXComboBoxCOM::orderSerialPorts(const QStringList &names)
{
    QMap<int, QString> byKey;
    for (const QString &name : names) {
        const int key = portNumber(name);
        if (!byKey.contains(key))
            byKey.insert(key, name);
    }
    return byKey.values();
}

void VXComboBoxCOM::refreshPorts()
{
    const QString remembered = currentText();
    // Emptying and refilling the box would otherwise emit currentIndexChanged for passing states.
    // Callers therefore have to bring the line settings up to date themselves, as showPopup() and
    // buildPortPanel() do. The earlier blocking state is put back at the end, not simply switched
    // off.
    const bool blocked = blockSignals(true);
    clear();
    for (const QString &name : orderSerialPorts(g_serialSource())) {
        addItem(name, name);
        // A long node path does not fit the box.
        setItemData(count() - 1, name, Qt::ToolTipRole);
    }
    // The item data tells the two kinds apart: a serial port carries its name, a channel an empty
    // string. isSerialSelected() rests on this.
    for (const QString &channel : g_channelSource())
        addItem(channel, QString());
    // Refilling leaves the first entry current, so the earlier choice is looked up again by its
    // full text. If that port has gone, the first entry stays selected.
    if (!remembered.isEmpty()) {
        const int i = findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            setCurrentIndex(i);
    }
    blockSignals(blocked);
}

bool VXComboBoxCOM::isSerialSelected() const
{
    return currentIndex() >= 0 && !currentData().toString().isEmpty();
}

// Rescans on each opening, so a port plugged in since the last one appears. The signal is sent by
// hand because refreshPorts() blocks the box's own signals while the selection may have changed.
void VXComboBoxCOM::showPopup()
{
    refreshPorts();
    emit signalEnable(isSerialSelected());
    VXUIHelper::adjustComboPopupWidth(this);
    ComboBoxEx::showPopup();
}

void VXComboBoxCOM::paintEvent(QPaintEvent *)
{
    // A pty's or an adapter's node path is longer than the box; its end names the port, so
    // the middle gives way.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Only the style option's copy is shortened. currentText() keeps the whole name, which
    // refreshPorts() and openPort() use for lookups.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void SendCmdDlg::setUpgradeRunner(UpgradeRunner runner)
{
    g_upgradeRunner = runner ? runner : &runUpgrade;
}

// The panel is created without a parent, so the caller has to place it in a layout or otherwise
// own it.
QWidget *SendCmdDlg::buildPortPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("widgetPort"));
    panel->setFixedWidth(300);
    auto *lay = new QVBoxLayout(panel);
    lay->setSpacing(0);
    lay->setContentsMargins(1, 1, 1, 1);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    grid->setContentsMargins(10, 10, 10, 10);

    m_portBox = new QWidget;
    auto *portLay = new QHBoxLayout(m_portBox);
    portLay->setSpacing(2);
    portLay->setContentsMargins(0, 0, 0, 0);
    m_portCombo = new VXComboBoxCOM;
    m_portCombo->setObjectName(QStringLiteral("comboPort"));
    portLay->addWidget(m_portCombo);
    m_portBox->setFixedWidth(160);
    grid->addWidget(new QLabel(tr_("#IDS_COMPort")), 0, 0);
    grid->addWidget(m_portBox, 0, 1, 1, 2);

    const char *labels[] = {"#ID_FRDTEXT_232BAD", "#IDS_DATABITS", "#IDS_PARITYBITS", "#IDS_PSTOPBITS"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(tr_(labels[i]) + QLatin1Char(':'));
        auto *box = new ComboBoxEx;
        box->setFixedWidth(160);
        m_settingLabels.append(label);
        m_settingBoxes.append(box);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(box, i + 1, 1, 1, 2);
    }
    // The positions are fixed: 0 baud rate, 1 data bits, 2 parity, 3 stop bits. openPort() reads
    // the boxes by these indexes, so a new setting must not shift them.
    ComboBoxEx *baud = m_settingBoxes.at(0), *bits = m_settingBoxes.at(1), *parity = m_settingBoxes.at(2),
               *stop = m_settingBoxes.at(3);
    baud->setObjectName(QStringLiteral("comboBaud"));
    bits->setObjectName(QStringLiteral("comboDataBits"));
    parity->setObjectName(QStringLiteral("comboParity"));
    stop->setObjectName(QStringLiteral("comboStopBits"));
    for (int rate : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000,
                     192000, 256000, 320000, 384000, 512000, 576000, 921600})
        baud->addItem(QString::number(rate), rate);
    baud->setCurrentText(QStringLiteral("115200"));
    for (int n : {5, 6, 7, 8})
        bits->addItem(QString::number(n), n);
    bits->setCurrentText(QStringLiteral("8"));
    const char *parities[] = {"#IDS_PARITYBITSNON", "#IDS_PARITYBITSODD", "#IDS_PARITYBITSEVEN",
                              "#IDS_PARITYBITSMARK", "#IDS_PARITYBITSSPACE"};
    // The item data is the parity's position in the list, 0 for none up to 4 for space, and that
    // number is what openPort() passes on.
    for (int i = 0; i < 5; ++i)
        parity->addItem(tr_(parities[i]), i);
    // Linux lines have no one and a half stop bits.
    stop->addItem(QStringLiteral("1"), 0);
    stop->addItem(QStringLiteral("2"), 2);

    m_btnOpen = new QPushButton(tr_("#IDS_OPENCOM"));
    m_btnOpen->setObjectName(QStringLiteral("btnOpenCom"));
    m_btnOpen->setFixedHeight(32);
    m_btnOpen->setStyleSheet(VXStyle::qssHoverOutlineButton);
    grid->addWidget(m_btnOpen, 5, 0, 1, 3);
    m_btnFirmware = new QPushButton(tr_("#IDS_FirmwareUpgrade"));
    m_btnFirmware->setObjectName(QStringLiteral("btnFirmware"));
    m_btnFirmware->setFixedHeight(32);
    m_btnFirmware->setStyleSheet(VXStyle::qssHoverOutlineButton);
    m_btnFirmware->hide();
    grid->addWidget(m_btnFirmware, 7, 0, 1, 3);
    lay->addLayout(grid);
    lay->addItem(new QSpacerItem(6, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(m_portCombo, &VXComboBoxCOM::signalEnable, this, &SendCmdDlg::slotEnable);
    connect(m_portCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) {
                m_portCombo->setToolTip(m_portCombo->currentData(Qt::ToolTipRole).toString());
                slotEnable(m_portCombo->isSerialSelected());
            });
    connect(m_btnOpen, &QPushButton::clicked, this, &SendCmdDlg::onOpenClicked);
    connect(m_btnFirmware, &QPushButton::clicked, this, &SendCmdDlg::onFirmwareClicked);

    // The first fill emits nothing, so the settings are enabled or disabled explicitly afterwards.
    m_portCombo->refreshPorts();
    slotEnable(m_portCombo->isSerialSelected());
    VXUIHelper::adjustComboPopupWidth(m_portCombo);
    return panel;
}

// The argument can only switch the settings off. To switch them on, a serial port must also be
// selected and no port may be open, so a stray true during a session changes nothing.
void SendCmdDlg::slotEnable(bool bEnable)
{
    const bool on = bEnable && m_portCombo && m_portCombo->isSerialSelected() && !m_portOpen;
    for (QLabel *l : qAsConst(m_settingLabels))
        l->setEnabled(on);
    for (ComboBoxEx *b : qAsConst(m_settingBoxes))
        b->setEnabled(on);
}

void SendCmdDlg::setPortControls(bool open)
{
    // Must be set before slotEnable() below, which reads it: on closing, an old true would keep
    // the line settings disabled.
    m_portOpen = open;
    m_btnSend->setEnabled(open);
    m_btnSave->setEnabled(open);
    m_btnClear->setEnabled(open);
    // Without a port panel only the three command buttons follow the state.
    if (!m_portBox)
        return;
    m_portBox->setEnabled(!open);
    m_btnFirmware->setVisible(open);
    m_btnOpen->setText(tr_(open ? "#IDS_CLOSECOM" : "#IDS_OPENCOM"));
    slotEnable(!open);
}

void SendCmdDlg::onOpenClicked()
{
    if (m_portOpen)
        closePort();
    else
        openPort();
}

void SendCmdDlg::openPort()
{
    if (!m_portCombo || m_portCombo->currentIndex() < 0)
        return;
    // Has no parent. It is released through deleteLater(), either in the failure branch below or
    // in dropPortConnector().
    auto *connector = new VXDeviceConnector;
    m_connector = connector;
    connect(connector, &VXDeviceConnector::deviceConnectChanged, this, &SendCmdDlg::onConnectChanged);
    const QString name = m_portCombo->currentText();
    bool ok = false;
    if (m_portCombo->isSerialSelected()) {
        const int port = VXComboBoxCOM::portNumber(name);
        connector->updateDeviceInfo(name, {{QStringLiteral("Device Type"), QStringLiteral("COM")}});
        // Number 0 fails here without touching the connector. Stop bits (box 3) go before parity
        // (box 2), unlike the order on the panel. The untouched defaults pass 115200, 8, 0, 0, as
        // one stop bit is stored as 0.
        ok = port > 0
            && connector->connectSerial(quint16(port), m_settingBoxes.at(0)->currentData().toUInt(),
                                        quint8(m_settingBoxes.at(1)->currentData().toUInt()),
                                        quint8(m_settingBoxes.at(3)->currentData().toUInt()),
                                        quint8(m_settingBoxes.at(2)->currentData().toUInt()));
    } else {
        connector->updateDeviceInfo(name, VXDeviceInfoMap());
        ok = connector->connectCommandChannel(name);
    }
    if (!ok) {
        // Cut first, so that a late signal from the failed connector cannot reach
        // onConnectChanged() and report a lost device on top of this error.
        disconnect(connector, nullptr, this, nullptr);
        connector->deleteLater();
        m_connector.clear();
        ToastLabel::toast(this, tr_("#IDS_ERRORCOM"), 3000, 12);
        return;
    }
    if (QPointer<VXDeviceCommand> command = connector->command())
        command->initialize(false, true);
    connect(connector, &VXDeviceConnector::batBarcodeReceived, this, &SendCmdDlg::onBarcodesReceived);
    setPortControls(true);
    // A serial port's node is polled every 300 ms, and its disappearance is handled like a
    // reported disconnection. The timer is a child of the connector and ends with it. Channels
    // have no node to poll and rely on deviceConnectChanged.
    if (m_portCombo->isSerialSelected()) {
        const int com = VXComboBoxCOM::portNumber(name);
        auto *watch = new QTimer(connector);
        connect(watch, &QTimer::timeout, this, [this, com] {
            if (!serialNodeExists(com))
                onConnectChanged(false);
        });
        watch->start(300);
    }
}

void SendCmdDlg::dropPortConnector(bool sendExit)
{
    if (!m_connector)
        return;
    VXDeviceConnector *connector = m_connector.data();
    if (sendExit && m_cliMode) {
        // Written at once: a request still queued would be dropped with the command thread.
        QByteArray ignored;
        connector->sendBinary(QByteArrayLiteral("exit\n"), ignored, nullptr, 1000);
    }
    // Comes before disconnectDevice(), so closing on purpose does not return as
    // onConnectChanged(false). Deletion is deferred because this may run inside a slot called by
    // the connector or by its child timer.
    disconnect(connector, nullptr, this, nullptr);
    connector->disconnectDevice(true);
    connector->deleteLater();
    m_connector.clear();
}

void SendCmdDlg::closePort()
{
    dropPortConnector(false);
    setCliMode(false);
    setPortControls(false);
}

// Ignored during an upgrade, because dropping the connector would delete it while the upgrade
// dialog still uses it. Otherwise it does the same as closePort() and adds a message.
void SendCmdDlg::onConnectChanged(bool connected)
{
    if (connected || m_upgrading)
        return;
    dropPortConnector(false);
    setCliMode(false);
    setPortControls(false);
    MainFrame::toast(tr_("#IDS_DeviceUnconnect"), 3000);
}

void SendCmdDlg::onFirmwareClicked()
{
    if (!m_connector || m_upgrading)
        return;
    // The dialog runs its own event loop, so the 300 ms poll goes on and the flag has to cover the
    // whole call. If the node vanishes meanwhile and is still missing afterwards, the next tick
    // closes the port.
    m_upgrading = true;
    g_upgradeRunner(m_connector);
    m_upgrading = false;
}
