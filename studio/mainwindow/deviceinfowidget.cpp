#include "deviceinfowidget.h"

#include "devicecatalog.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
// The keys worth reading first; the rest follow in key order.
const char *const kLeadingKeys[] = {"Product Name", "Serial Number", "L Alias", "Firmware Version",
                                    "Hardware Version", "Decoder Version", "Ip Address", "SubNetmask",
                                    "Gateway Address", "MAC Address", "Device Type"};
} // namespace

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

void DeviceInfoWidget::setDeviceInfo(const QString &, const VXDeviceInfoMap &info)
{
    VXUIHelper::loadPixmapToLabel(m_picture, DeviceCatalog::devicePicture(info.value(QStringLiteral("Product Name")),
                                                                         info.value(QStringLiteral("PRNQRY"))));
    QStringList lines;
    QStringList shown;
    for (const char *k : kLeadingKeys) {
        const QString key = QLatin1String(k);
        if (!info.value(key).isEmpty()) {
            lines << key + QStringLiteral(": ") + info.value(key);
            shown << key;
        }
    }
    if (info.contains(QStringLiteral("offLine")))
        lines << VXI18nUtil::translate(QStringLiteral("#IDS_DeviceGroup_Offline"));
    for (auto it = info.constBegin(); it != info.constEnd(); ++it)
        if (!shown.contains(it.key()) && !it.value().isEmpty() && !it.key().startsWith(QLatin1String("offLine")))
            lines << it.key() + QStringLiteral(": ") + it.value();
    // Plain text: whatever a device reports is shown as it is.
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
}
