#include "deviceeditclient.h"

#include "mainframe.h"
#include "vxdeviceconnector.h"
#include "vxlogineddevicesmanage.h"
#include "vxi18nutil.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<DeviceEditClient> g_openPanel;
} // namespace

DeviceEditClient::DeviceEditClient(QWidget *parent)
    : IMainFramePanel(parent)
{
    setObjectName(QStringLiteral("DeviceEditClient"));
    g_openPanel = this;
    setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);}"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(48, 48, 48, 48);
    lay->setSpacing(16);
    m_back = new QPushButton(VXI18nUtil::translate(QStringLiteral("#IDS_Back")));
    m_back->setObjectName(QStringLiteral("btnBack"));
    m_back->setFixedHeight(32);
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QPushButton::clicked, this, &DeviceEditClient::goBack);
    lay->addWidget(m_back, 0, Qt::AlignLeft);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("labEditTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-size:24px; font-weight:bold; color:#262626;"));
    m_details = new QLabel;
    m_details->setObjectName(QStringLiteral("labEditDetails"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    lay->addWidget(m_title);
    lay->addWidget(m_details);
    lay->addStretch();
}

bool DeviceEditClient::init(const QString &device_id, const QVariant &param)
{
    const int mode = param.isValid() ? param.toInt() : DeviceEditMode_QuickSettings;
    if (mode != DeviceEditMode_None)
        m_mode = mode;
    m_deviceId = device_id;
    QPointer<VXDeviceConnector> connector = VXLoginedDevicesManage::instance()->getConnector(device_id);
    m_title->setText(connector ? connector->productName() : device_id);
    m_details->setText(QStringLiteral("%1: %2\n%3: %4\n%5")
                           .arg(VXI18nUtil::translate(QStringLiteral("#IDS_DeviceId")), device_id,
                                VXI18nUtil::translate(QStringLiteral("#IDS_EditMode")), QString::number(m_mode),
                                VXI18nUtil::translate(QStringLiteral("#IDS_EditFrameNotThere"))));
    return true;
}

void DeviceEditClient::goBack()
{
    if (!canLeave())
        return;
    if (MainFrame *w = MainFrame::instance())
        w->showPanel(MainFramePanel_Home, QString(), DeviceEditMode_None, QVariant());
}

QPointer<VXDeviceConnector> DeviceEditClient::currentConnector(QString *context)
{
    if (context)
        *context = g_openPanel ? g_openPanel->objectName() : QString();
    if (!g_openPanel || g_openPanel->m_deviceId.isEmpty())
        return {};
    return VXLoginedDevicesManage::instance()->getConnector(g_openPanel->m_deviceId);
}
