#include "deviceinfowidget.h"

#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>


DeviceInfoWidget::DeviceInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetDeviceInfo"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(24, 12, 24, 12);
    lay->setSpacing(24);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("labDevicePicture"));
    m_picture->setFixedSize(240, 240);
    m_picture->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_picture, 0, Qt::AlignTop);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("textDeviceInfo"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent; font-size:14px; color:#262626;}"));
    lay->addWidget(m_text, 1);
}

void DeviceInfoWidget::setConnector(QPointer<VXDeviceConnector> connector)
{
    m_picture->clear();
    if (!connector) {
        m_text->clear();
        return;
    }
    const VXDeviceInfoMap info = connector->deviceInfoMap();
    VXUIHelper::loadPixmapToLabel(m_picture, VXDeviceConfigs::instance()->devicePicture(
                                                 info.value(QStringLiteral("Product Name")),
                                                 info.value(QStringLiteral("PRNQRY"))));
    QString text = connector->deviceInfoText();
    if (connector->isOffLine())
        text = QStringLiteral("Product Name:%1\r\n%2").arg(connector->productName(),
                                                             VXI18nUtil::translate(QStringLiteral("#IDS_DeviceGroup_Offline")));
    // Plain text: whatever a device reports is shown as it is.
    m_text->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
