#include "groupeditwidget.h"

#include "vxi18nutil.h"

#include <QLabel>
#include <QVBoxLayout>

NetGroupAttr::NetGroupAttr(const QMap<QString, QString> &device_info)
    : serialNumber(device_info.value(QStringLiteral("Serial Number")))
    , macAddress(device_info.value(QStringLiteral("MAC Address")))
    , ipAddress(device_info.value(QStringLiteral("Ip Address")))
    , groupName(device_info.value(QStringLiteral("Gr Name")))
    , groupEnabled(device_info.value(QStringLiteral("Gr En")) == QLatin1String("1"))
    , role(device_info.value(QStringLiteral("Gr Role")).toInt())
    , info(device_info)
{
}

groupEditWidget::groupEditWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupEditWidget"));
    auto *lay = new QVBoxLayout(this);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("labGroupSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    lay->addWidget(m_summary);
}

void groupEditWidget::setDeviceList(const QVector<NetGroupAttr> &list)
{
    m_records = list;
    m_changed = false;
}

void groupEditWidget::refreshGroupTree()
{
    m_summary->setText(VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet"))
                       + QStringLiteral(" (%1)").arg(m_records.size()));
    QList<QMap<QString, QString>> ungrouped;
    for (const NetGroupAttr &r : qAsConst(m_records))
        if (!r.groupEnabled)
            ungrouped.append(r.info);
    emit refreshUngroupDevList(ungrouped);
}

void groupEditWidget::saveNewGroup() { m_changed = false; }

void groupEditWidget::addDevToNetGroupSlot(QMap<QString, QString> mapDevInfos)
{
    NetGroupAttr record(mapDevInfos);
    record.groupEnabled = true;
    record.info[QStringLiteral("Gr En")] = QStringLiteral("1");
    for (NetGroupAttr &r : m_records) {
        if (r.serialNumber == record.serialNumber) {
            r = record;
            m_changed = true;
            return;
        }
    }
    m_records.append(record);
    m_changed = true;
}
