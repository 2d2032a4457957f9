#include "vxdevicelogupdatingwidget.h"

#include "vxdeviceconfigs.h"
#include "vxdevicelogconnect.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

using VXText::tr_;

VXDeviceLogUpdatingWidget::VXDeviceLogUpdatingWidget(const VXDeviceInfoMap &info, QWidget *parent)
    : QWidget(parent)
    , m_info(info)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("checkBox"));
    m_check->setFixedWidth(30);
    m_check->setToolTip(tr_("#IDS_Tick_Device"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("labPicture"));
    picture->setFixedSize(48, 48);
    picture->setScaledContents(true);
    VXUIHelper::loadPixmapToLabel(picture, VXDeviceConfigs::instance()->devicePicture(
                                               info.value(QStringLiteral("Product Name")), info.value(QStringLiteral("PRNQRY"))));
    auto *col = new QVBoxLayout;
    col->setContentsMargins(6, 6, 6, 6);
    col->setSpacing(6);
    // Device texts are plain labels.
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setText(info.value(QStringLiteral("Product Name")) + QLatin1Char('_') + info.value(QStringLiteral("Ip Address"))
                    + QLatin1Char(' ') + tr_("#IDS_SerialNumber") + QLatin1Char(':') + info.value(QStringLiteral("Serial Number"))
                    + QLatin1Char(' ') + tr_("#IDS_FirmwareVersion") + QLatin1Char(':')
                    + info.value(QStringLiteral("Firmware Version")));
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("busyBar"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->hide();
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("labResult"));
    // A click on the row's texts ticks the row, as one beside them does.
    for (QLabel *l : { picture, m_name, m_result })
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *w : std::initializer_list<QWidget *> { m_name, m_busy, m_result }) {
        w->setFixedHeight(30);
        col->addWidget(w);
    }
    row->addWidget(m_check);
    row->addWidget(picture);
    row->addLayout(col, 1);
    connect(m_check, &QCheckBox::stateChanged, this, &VXDeviceLogUpdatingWidget::stateChanged);
}

bool VXDeviceLogUpdatingWidget::isChecked() const
{
    return m_check->checkState() == Qt::Checked;
}

void VXDeviceLogUpdatingWidget::setChecked(Qt::CheckState state)
{
    const QSignalBlocker block(m_check);
    m_check->setCheckState(state == Qt::PartiallyChecked ? Qt::Checked : state);
}

void VXDeviceLogUpdatingWidget::clearState()
{
    m_result->clear();
    m_resultState = -1;
    m_resultKey.clear();
    m_resultArg.clear();
}

void VXDeviceLogUpdatingWidget::bindConnect(VXDeviceLogConnect *c)
{
    unbindConnect();
    m_bound = c;
    if (!c)
        return;
    m_links << connect(c, &VXDeviceLogConnect::connectSucc, this, &VXDeviceLogUpdatingWidget::connectSuccSlot)
            << connect(c, &VXDeviceLogConnect::connectFail, this, &VXDeviceLogUpdatingWidget::connectFailSlot)
            << connect(c, &VXDeviceLogConnect::logUploadFail, this, &VXDeviceLogUpdatingWidget::logUploadFailSlot)
            << connect(c, &VXDeviceLogConnect::finishLogUpload, this, &VXDeviceLogUpdatingWidget::finishLogUploadSlot);
}

void VXDeviceLogUpdatingWidget::unbindConnect()
{
    for (const QMetaObject::Connection &l : qAsConst(m_links))
        disconnect(l);
    m_links.clear();
    m_bound = nullptr;
}

void VXDeviceLogUpdatingWidget::setSelected(bool selected)
{
    m_selected = selected;
    setStyleSheet(selected ? QStringLiteral("QLabel{   color: #FFFFFF;}") : QStringLiteral("QLabel{   color: #000000;}"));
    renderResult();
}

void VXDeviceLogUpdatingWidget::showResult(bool ok, const QString &textKey, const QString &arg)
{
    m_busy->hide();
    m_result->show();
    m_resultState = ok ? 1 : 0;
    m_resultKey = textKey;
    m_resultArg = arg;
    renderResult();
}

void VXDeviceLogUpdatingWidget::renderResult()
{
    if (m_resultState < 0 || m_busy->isVisibleTo(this))
        return;
    const bool ok = m_resultState == 1;
    const QString colour = m_selected ? QStringLiteral("#FFFFFF") : ok ? QStringLiteral("green") : QStringLiteral("red");
    m_result->setText(QStringLiteral("<img src='%1' width='16' height='16'>  <font color='%2'>%3</font>")
                          .arg(ok ? QStringLiteral(":/res/icon/icon_succ.png") : QStringLiteral(":/res/icon/icon_fail.png"),
                               colour, (m_resultArg.isEmpty() ? tr_(m_resultKey) : tr_(m_resultKey).arg(m_resultArg)).toHtmlEscaped()));
}

void VXDeviceLogUpdatingWidget::connectSuccSlot()
{
    m_busy->show();
    m_result->clear();
    m_result->hide();
}

void VXDeviceLogUpdatingWidget::connectFailSlot()
{
    showResult(false, QStringLiteral("#IDS_Log_Update_Fail"));
    unbindConnect();
}

void VXDeviceLogUpdatingWidget::logUploadFailSlot()
{
    // A log fetched but not written whole names the file and why.
    const QString writeError = m_bound ? m_bound->writeError() : QString();
    if (!writeError.isEmpty())
        showResult(false, QStringLiteral("#IDS_Log_Write_Fail"), writeError);
    else
        showResult(false, QStringLiteral("#IDS_Log_Update_Fail"));
    unbindConnect();
}

void VXDeviceLogUpdatingWidget::finishLogUploadSlot()
{
    showResult(true, QStringLiteral("#IDS_Log_Update_Succ"));
    unbindConnect();
}

void VXDeviceLogUpdatingWidget::showBusy()
{
    showResult(false, QStringLiteral("#IDS_Log_Busy"));
}

void VXDeviceLogUpdatingWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_check->geometry().contains(event->pos()))
        m_check->setCheckState(m_check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    QWidget::mousePressEvent(event);
}
