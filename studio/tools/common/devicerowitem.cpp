#include "devicerowitem.h"

#include "vxdeviceconfigs.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using VXText::tr_;

DeviceRowItem::DeviceRowItem(const QString &deviceId, int height, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(deviceId);
    setFixedHeight(height);
    setStyleSheet(QStringLiteral("font-size:14px;"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("labPicture"));
    m_picture->setFixedSize(40, 40);
    m_picture->setScaledContents(true);
    m_picture->setAlignment(Qt::AlignCenter);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setStyleSheet(QStringLiteral("font-weight:bold;"));
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("labInfo"));
    m_infoLabel->setStyleSheet(QStringLiteral("font-size:12px;"));
    m_infoLabel->setMaximumWidth(460);
    // The texts are the row's: a click on them is a click on the row (rich labels keep theirs).
    for (QLabel *l : { m_picture, m_name, m_infoLabel })
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QCheckBox *DeviceRowItem::makeTickBox()
{
    m_tick = new QCheckBox(this);
    m_tick->setObjectName(QStringLiteral("checkBox"));
    m_tick->setFixedSize(30, 30);
    m_tick->setToolTip(tr_("#IDS_Tick_Device"));
    return m_tick;
}

void DeviceRowItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Buttons and the box itself take their own clicks; the labels pass theirs to the row.
    if (event->button() == Qt::LeftButton && m_tick && m_tick->isVisible() && m_tick->isEnabled()
        && rect().contains(event->pos())) {
        m_tick->toggle();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeviceRowItem::setDeviceInfo(const VXDeviceInfoMap &info)
{
    m_info = info;
    // Device texts are escaped before they join our markup.
    auto esc = [&info](const char *key) { return info.value(QLatin1String(key)).toHtmlEscaped(); };
    if (info.contains(QStringLiteral("Product Name"))) {
        QString name = esc("Product Name");
        if (info.contains(QStringLiteral("Ip Address")))
            name += QStringLiteral("   <font color='green'>%1%2</font>").arg(QStringLiteral("IP:"), esc("Ip Address"));
        if (info.contains(QStringLiteral("COM")))
            name += QStringLiteral(" <font color='green'>COM:%1</font>").arg(esc("COM"));
        m_name->setText(name);
    }
    if (info.contains(QStringLiteral("Serial Number"))) {
        m_infoLabel->setText(
            QStringLiteral("%1:<font color='green'>%2</font>").arg(tr_("#IDS_SerialNumber").toHtmlEscaped(), esc("Serial Number"))
            + QStringLiteral(" %1:<font color='green'>%2</font>")
                  .arg(tr_("#IDS_FirmwareVersion").toHtmlEscaped(), esc("Firmware Version")));
    }
    if (m_picture->pixmap(Qt::ReturnByValue).isNull()) {
        VXUIHelper::loadPixmapToLabel(
            m_picture, VXDeviceConfigs::instance()->devicePicture(info.value(QStringLiteral("Product Name")),
                                                                  info.value(QStringLiteral("PRNQRY"))));
    }
    update();
}

void DeviceRowItem::enterEvent(QEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void DeviceRowItem::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void DeviceRowItem::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_hover ? m_hoverColor : m_normal);
    p.drawRect(rect());
    p.setPen(QPen(QColor(12, 52, 132), 0.1, Qt::SolidLine));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
