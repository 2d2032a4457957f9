#include "toolstandins.h"

#include "devicecardwidget.h"
#include "toolslogging.h"
#include "vxdevicekit.h"
#include "vxeditframes.h"
#include "vxi18nutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

ToolNotThereDialog::ToolNotThereDialog(const QString &titleKey, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QString::fromLatin1(metaObject()->className()));
    initLayout();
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

namespace {
// Statistics count barcode reads: cameras, RFID readers and devices behind a base station
// have none to count.
bool countsReads(const VXDeviceInfoMap &info)
{
    return info.value(QStringLiteral("ZQI SUPPORT")) != QLatin1String("1")
        && info.value(QStringLiteral("rfid")) != QLatin1String("1")
        && info.value(QStringLiteral("Base Ip Address")).isEmpty();
}

// The "Ip Address" as a number, so 10.0.0.3 sorts before 10.0.0.20; 0 when it is not IPv4.
quint32 ipv4Of(const VXDeviceInfoMap &info)
{
    const QStringList parts = info.value(QStringLiteral("Ip Address")).trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    quint32 address = 0;
    for (const QString &p : parts) {
        bool ok = false;
        const uint octet = p.toUInt(&ok);
        if (!ok || octet > 255)
            return 0;
        address = (address << 8) | octet;
    }
    return address;
}
} // namespace

StatisticsSettingWidget::StatisticsSettingWidget(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("StatisticsSettingWidget"));
    initLayout();
    setTitle(VXI18nUtil::translate(QStringLiteral("#ID_STATISTICS_SELECT_DEVICES")));
    auto *lay = new QVBoxLayout(contentWidget());
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("listStatisticsDevices"));
    lay->addWidget(m_list);
    m_selectAll = new QCheckBox(VXI18nUtil::translate(QStringLiteral("#IDS_SelectAll")));
    m_selectAll->setObjectName(QStringLiteral("checkSelectAll"));
    lay->addWidget(m_selectAll, 0, Qt::AlignLeft);
    QMap<QString, VXDeviceInfoMap> devices;
    VXDeviceKit::Instance()->getAllNetDevices(devices);
    for (const VXDeviceInfoMap &info : qAsConst(devices)) {
        // The statistics frame tells devices apart by serial number.
        if (info.value(QStringLiteral("Serial Number")).isEmpty() || !countsReads(info))
            continue;
        m_devices << info;
    }
    std::stable_sort(m_devices.begin(), m_devices.end(),
                     [](const VXDeviceInfoMap &a, const VXDeviceInfoMap &b) { return ipv4Of(a) < ipv4Of(b); });
    for (const VXDeviceInfoMap &info : qAsConst(m_devices)) {
        // A list item shows its text as it is: device text cannot carry markup here.
        auto *item = new QListWidgetItem(QStringLiteral("%1  %2  %3").arg(
            info.value(QStringLiteral("Product Name")), info.value(QStringLiteral("Serial Number")),
            info.value(QStringLiteral("Ip Address"))));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_list->addItem(item);
    }
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    // The box follows the rows: checked exactly when every row is.
    connect(m_list, &QListWidget::itemChanged, this, [this] {
        bool all = m_list->count() > 0;
        for (int i = 0; all && i < m_list->count(); ++i)
            all = m_list->item(i)->checkState() == Qt::Checked;
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setChecked(all);
    });
    setFooterButtons(true, true);
    resize(480, 340);
}

QList<QPair<QString, VXDeviceInfoMap>> StatisticsSettingWidget::getCheckedDevices() const
{
    QList<QPair<QString, VXDeviceInfoMap>> out;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            out << qMakePair(m_devices.at(i).value(QStringLiteral("Serial Number")), m_devices.at(i));
    }
    // In serial-number order, whatever order the rows are shown in.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

SetCodeDialog::SetCodeDialog(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_SETUPSetting"), parent)
{
}

VXQuickSelectionToolDialog::VXQuickSelectionToolDialog(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#ID_TOOL_QUICK1"), parent)
{
}

VXSyncDlg::VXSyncDlg(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#ID_SYNC1"), parent)
{
}

BarcodeProgramming::BarcodeProgramming(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_SettingCode"), parent)
{
    m_preview = new QListWidget(contentWidget());
    m_preview->setObjectName(QStringLiteral("listCodes"));
    contentWidget()->layout()->addWidget(m_preview);
    resize(520, 420);
}

void BarcodeProgramming::buildCodeList()
{
    m_lines.clear();
    if (!productName.isEmpty())
        m_lines.append(productName);
    for (const auto &c : qAsConst(m_commands))
        m_lines.append(c.first + QLatin1Char(' ') + c.second);
    m_preview->clear();
    m_preview->addItems(m_lines);
}

VXUpdater::VXUpdater(QObject *parent)
    : QObject(parent)
{
}

void VXUpdater::checkForUpdate()
{
    QTimer::singleShot(0, this, [this] { emit checkForUpdateResult(0); });
}

void registerStatisticsEditFrame()
{
    VXEditFrames::registerFrame<StatisticsEditFrame>({ DeviceEditMode_Statistics });
}

StatisticsEditFrame::StatisticsEditFrame(QWidget *parent)
    : EditFrameStandIn(QStringLiteral("StatisticsEditFrame"), parent)
{
    addToolBarButton("Id_Btn_MainPage", "#IDS_MainPage", ":/res/images/home.png", ":/res/images/home_checked.png",
                     false);
    addToolBarStretch();
    const int index = addPlaceholderPage("#ID_STATISTICS");
    card()->hide();
    m_list = new QListWidget(pageStack()->widget(index));
    m_list->setObjectName(QStringLiteral("listStatisticsDevices"));
    m_list->setStyleSheet(QStringLiteral("font-size:14px;"));
    static_cast<QVBoxLayout *>(pageStack()->widget(index)->layout())->insertWidget(2, m_list, 1);
}

StatisticsEditFrame::~StatisticsEditFrame()
{
    qCDebug(lcTools) << "StatisticsEditFrame::~StatisticsEditFrame";
}

bool StatisticsEditFrame::enter(const QVariant &param)
{
    m_list->clear();
    const auto devices = param.value<QList<QPair<QString, VXDeviceInfoMap>>>();
    for (const auto &d : devices)
        m_list->addItem(QStringLiteral("%1  %2  %3").arg(d.second.value(QStringLiteral("Product Name")), d.first,
                                                         d.second.value(QStringLiteral("Ip Address"))));
    return true;
}

