#include "deviceeditclient.h"

#include "bcodeeditframe.h"
#include "vxdeviceconnector.h"
#include "rfideditframe.h"
#include "toolstandins.h"
#include "visioneditframe.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
bool frameFitsMode(IPluginWidget *frame, int mode)
{
    switch (mode) {
    case DeviceEditMode_QuickSettings:
    case DeviceEditMode_AdvancedSettings:
        return qobject_cast<BCodeEditFrame *>(frame);
    case DeviceEditMode_Vision:
        return qobject_cast<VisionEditFrame *>(frame);
    case DeviceEditMode_Rfid:
        return qobject_cast<RFIDEditFrame *>(frame);
    case DeviceEditMode_Statistics:
        return qobject_cast<StatisticsEditFrame *>(frame);
    default:
        return true;
    }
}

IPluginWidget *createFrame(int mode, QWidget *parent)
{
    switch (mode) {
    case DeviceEditMode_QuickSettings:
    case DeviceEditMode_AdvancedSettings:
        return new BCodeEditFrame(parent);
    case DeviceEditMode_Vision:
        return new VisionEditFrame(parent);
    case DeviceEditMode_Rfid:
        return new RFIDEditFrame(parent);
    case DeviceEditMode_Statistics:
        return new StatisticsEditFrame(parent);
    default:
        return nullptr;
    }
}

bool isEditMode(int mode) { return mode >= DeviceEditMode_QuickSettings && mode <= DeviceEditMode_Statistics; }
} // namespace

DeviceEditClient::DeviceEditClient(QWidget *parent)
    : IMainFramePanel(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceEditClient"));
    resize(1673, 672);
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);}"));
    auto *v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout_4"));
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("widget"));
    auto *h = new QHBoxLayout(w);
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->setSpacing(0);
    h->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(w);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    h->addWidget(m_stack);
    v->addWidget(w);
}

DeviceEditClient::~DeviceEditClient()
{
    // At once, not later: the frame's live pointer must not outlast the panel.
    delete m_frame;
    m_frame = nullptr;
}

void DeviceEditClient::changeEditMode(DeviceEditMode mode, QString device_id, QVariant)
{
    if (m_frame && isEditMode(mode) && !frameFitsMode(m_frame, mode)) {
        m_stack->removeWidget(m_frame);
        m_frame->hide();
        m_frame->deleteLater();
        m_frame = nullptr;
    }
    if (!m_frame) {
        m_frame = createFrame(mode, this);
        if (m_frame)
            m_stack->addWidget(m_frame);
    }
    if (!m_frame)
        return;
    m_deviceId = device_id;
    if (isEditMode(mode))
        m_mode = mode;
    else if (qobject_cast<BCodeEditFrame *>(m_frame))
        m_mode = DeviceEditMode_QuickSettings; // an invalid param opens the quick page
    m_frame->init(device_id, mode == DeviceEditMode_AdvancedSettings ? QVariant(1) : QVariant());
}

void DeviceEditClient::changeDevice(QString device_id, QVariant params)
{
    if (!m_frame)
        return;
    m_deviceId = device_id;
    m_frame->init(device_id, params);
}

bool DeviceEditClient::init(const QString &device_id, const QVariant &param)
{
    const int mode = param.isValid() ? param.toInt() : int(DeviceEditMode_QuickSettings);
    changeEditMode(DeviceEditMode(mode), device_id, param);
    return true;
}

bool DeviceEditClient::isVisionFrame() const { return qobject_cast<VisionEditFrame *>(m_frame); }

bool DeviceEditClient::canLeave() { return m_frame ? m_frame->canLeave() : true; }
bool DeviceEditClient::canClose() { return m_frame ? m_frame->canClose() : true; }
bool DeviceEditClient::isBusy() { return m_frame && m_frame->isBusy(); }
bool DeviceEditClient::stopBusy() { return m_frame ? m_frame->stopBusy() : true; }
bool DeviceEditClient::enter(const QVariant &param) { return m_frame ? m_frame->enter(param) : true; }
bool DeviceEditClient::leave(const QVariant &param) { return m_frame ? m_frame->leave(param) : true; }
bool DeviceEditClient::close(const QVariant &param) { return m_frame ? m_frame->close(param) : true; }

namespace {
DeviceEditClient::ConnectorSource g_connectorSource;
QString g_connectorContext;
} // namespace

void DeviceEditClient::setConnectorSource(const ConnectorSource &source, const QString &context)
{
    g_connectorSource = source;
    g_connectorContext = context;
}

void DeviceEditClient::setConnectorSource(VXDeviceConnector *connector, const QString &context)
{
    if (!connector) {
        setConnectorSource(ConnectorSource(), QString());
        return;
    }
    const QPointer<VXDeviceConnector> guarded(connector);
    setConnectorSource([guarded] { return guarded; }, context);
}

QPointer<VXDeviceConnector> DeviceEditClient::currentConnector(QString *context)
{
    if (g_connectorSource) {
        if (context)
            *context = g_connectorContext;
        return g_connectorSource();
    }
    if (BCodeEditFrame *f = BCodeEditFrame::instance()) {
        if (context)
            *context = QStringLiteral("BCodeEdit");
        return f->connector();
    }
    if (VisionEditFrame *f = VisionEditFrame::instance()) {
        if (context)
            *context = QStringLiteral("VisionEdit");
        return f->connector();
    }
    if (RFIDEditFrame *f = RFIDEditFrame::instance()) {
        if (context)
            *context = QStringLiteral("RFIDEdit");
        return f->connector();
    }
    return {};
}
