#include "deviceupgradeitem.h"

#include "vxdeviceconfigs.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

DeviceUpgradeItem::DeviceUpgradeItem(const QString &deviceId, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(deviceId);
    setFixedHeight(70);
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
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labStatus"));
    m_status->setStyleSheet(QStringLiteral("font-size:12px;"));
    // Status texts are built from our keys and the kit's codes: plain text.
    m_status->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_bar->setFixedWidth(120);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar { background-color: #ebebeb;}QProgressBar::chunk { background-color: #76c7c0;}"));
    m_bar->hide();
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("checkBox"));
    m_check->setFixedSize(30, 30);
    m_button = new QPushButton(tr_("#IDS_Upgrade"), this);
    m_button->setObjectName(QStringLiteral("btnUpgrade"));
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(12, 52, 132); color: rgb(255, 255, 255); }"
        "QPushButton:hover {background-color: rgb(85, 85, 85);}"
        "QPushButton:pressed {background-color: rgb(63, 63, 63);}"));
    m_button->setMinimumSize(72, 28);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 10, 2);
    row->addSpacing(6);
    row->addWidget(m_picture);
    auto *col = new QVBoxLayout;
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_name);
    col->addWidget(m_infoLabel);
    auto *sub = new QHBoxLayout;
    sub->addWidget(m_status);
    sub->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sub->addWidget(m_bar);
    col->addLayout(sub);
    row->addLayout(col, 1);
    row->addWidget(m_check);
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { emit signal_deviceUpgrade(objectName()); });
}

void DeviceUpgradeItem::setDeviceInfo(const VXDeviceInfoMap &info)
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
        m_infoLabel->setText(QStringLiteral("%1:<font color='green'>%2</font>").arg(tr_("#IDS_SerialNumber").toHtmlEscaped(), esc("Serial Number"))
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

void DeviceUpgradeItem::setProgress(int progress)
{
    if (m_bar->value() != progress)
        m_bar->setValue(progress);
}

void DeviceUpgradeItem::setStatusText(const QString &text, bool good)
{
    m_status->setStyleSheet(good ? QStringLiteral("QLabel{color:green; }") : QStringLiteral("QLabel{color:red;}"));
    m_status->setText(text);
}

void DeviceUpgradeItem::startUpgrade()
{
    m_button->hide();
    m_check->hide();
    m_bar->setValue(0);
    m_bar->show();
    setStatusText(QString(), true);
}

void DeviceUpgradeItem::finishUpgrade()
{
    m_button->show();
    m_check->show();
    m_bar->hide();
}

void DeviceUpgradeItem::enterEvent(QEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void DeviceUpgradeItem::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void DeviceUpgradeItem::paintEvent(QPaintEvent *event)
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
