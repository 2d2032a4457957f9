#include "devicecardwidget.h"

#include "devicepanellogging.h"
#include "labelex.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxuihelper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

DeviceCardWidget::DeviceCardWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceCardWidget"));
    initUi();
}

DeviceCardWidget::~DeviceCardWidget()
{
    qCDebug(lcDevicePanel) << "DeviceCardWidget::~DeviceCardWidget()...";
}

void DeviceCardWidget::initUi()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panelCard"));
    panel->setStyleSheet(
        QStringLiteral(".QWidget{background-color:rgb(240, 240, 240); border-radius:0px;}"
                       "#labCardName{font-size:14px; font-weight:bold;}"
                       "#labCardSerial, #labCardPort{font-size:12px;}"));
    outer->addWidget(panel);
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(24, 0, 10, 0);
    h->setSpacing(16);
    m_picture = new QLabel(panel);
    m_picture->setObjectName(QStringLiteral("labCardPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setScaledContents(true);
    m_picture->setFixedSize(36, 36);
    h->addWidget(m_picture);
    auto *v = new QVBoxLayout;
    v->setContentsMargins(0, 5, 0, 5);
    v->setSpacing(5);
    m_name = new LabelEx(panel);
    m_name->setObjectName(QStringLiteral("labCardName"));
    m_serial = new LabelEx(panel);
    m_serial->setObjectName(QStringLiteral("labCardSerial"));
    m_port = new QLabel(panel);
    m_port->setObjectName(QStringLiteral("labCardPort"));
    for (QLabel *l : { static_cast<QLabel *>(m_name), static_cast<QLabel *>(m_serial), m_port })
        l->setTextFormat(Qt::PlainText);
    v->addWidget(m_name);
    v->addWidget(m_serial);
    v->addWidget(m_port);
    h->addLayout(v, 1);
}

void DeviceCardWidget::setConnector(QPointer<VXDeviceConnector> connector)
{
    if (!connector)
        return;
    QString name = connector->productName();
    if (name.isEmpty())
        name = QStringLiteral("UNKNOW");
    if (m_picture->pixmap(Qt::ReturnByValue).isNull())
        VXUIHelper::loadPixmapToLabel(m_picture,
            VXDeviceConfigs::instance()->devicePicture(
                name, connector->deviceInfo(QStringLiteral("PRNQRY"))));
    m_name->setFullText(name);
    m_name->setToolTip(name.toHtmlEscaped());
    const QString serial = connector->deviceInfo(QStringLiteral("Serial Number"));
    m_serial->setFullText(QStringLiteral("SN:") + serial);
    // An offline model has no serial number and no port: no "SN:" with nothing after it.
    m_serial->setHidden(serial.isEmpty());
    const QString com = connector->deviceInfo(QStringLiteral("COM"));
    const QString ip = connector->deviceInfo(QStringLiteral("Ip Address"));
    if (!com.isEmpty())
        m_port->setText(QStringLiteral("COM:") + com);
    else if (!ip.isEmpty())
        m_port->setText(QStringLiteral("IP:") + ip);
    m_port->setHidden(m_port->text().isEmpty());
}

void DeviceCardWidget::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QWidget::paintEvent(e);
}
