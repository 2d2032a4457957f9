#include "adddevicedlg.h"

#include "ipeditwidget.h"
#include "toastlabel.h"
#include "vxdevicekit.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using VXText::tr_;

AddDeviceDlg::AddDeviceDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AddDeviceDlg"));
    initLayout();
    setFixedSize(400, 220);
    setTitle(tr_("#IDS_AddDevice"));
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setSpacing(20);
    lay->setContentsMargins(10, 30, 10, 10);
    // The octet fields have no frame of their own: without a border they vanish into the page.
    contentWidget()->setStyleSheet(QStringLiteral(
        "QLineEdit{font-size:16px; border:1px solid #b4b4b4; border-radius:2px; background:#ffffff; color:#000000;}"
        "QLabel{font-size:14px; color:#000000;}"));
    m_address = new IpEditWidget;
    m_address->setEditHeight(30);
    m_address->setMinimumWidth(200);
    const QString addressText = tr_("#IDS_IPAddress");
    const QString portText = tr_("#IDS_Port");
    // The label column is as wide as its longer label, colon included, in the page's font.
    QFont labelFont = font();
    labelFont.setPixelSize(14);
    const QFontMetrics fm(labelFont);
    const int labelWidth = qMax(80, qMax(fm.horizontalAdvance(addressText + QLatin1Char(':')),
                                         fm.horizontalAdvance(portText + QLatin1Char(':'))) + 8);
    lay->addWidget(VXUIHelper::createLabeledRow(addressText, m_address, labelWidth));
    m_port = new QLineEdit(QStringLiteral("36520"));
    m_port->setObjectName(QStringLiteral("editPort"));
    m_port->setAlignment(Qt::AlignCenter);
    m_port->setFixedSize(65, 30);
    m_port->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^([0-9]|[1-9]\\d|[1-9]\\d{2}|[1-9]\\d{3}|[1-5]\\d{4}|6[0-4]\\d{3}|"
                                          "65[0-4]\\d{2}|655[0-2]\\d|6553[0-5])$")),
        m_port));
    lay->addWidget(VXUIHelper::createLabeledRow(portText, m_port, labelWidth));
    lay->addStretch();
    setFooterButtons(true, true);
    m_address->setFocusFirst();
}

bool AddDeviceDlg::onOk()
{
    if (!m_address || !m_port)
        return false;
    const auto refuse = [this](const char *key) {
        ToastLabel::toast(this, tr_(key), 3000, 12);
        return false;
    };
    if (!m_address->isValid())
        return refuse("#IDS_InvalidIP_Tips");
    const int port = m_port->text().toInt();
    if (port < 1 || port > 65535)
        return refuse("#IDS_InvalidPort_Tips");
    const int result = VXDeviceKit::Instance()->addDevice(m_address->text(), m_port->text());
    // The kit answers an address it lists already with -10 (or -2); only 0 is an added device.
    if (result == -10 || result == -2)
        return refuse("#IDS_DeviceExist_Tips");
    if (result != 0)
        return refuse("#IDS_DeviceUnconnect");
    return true;
}
