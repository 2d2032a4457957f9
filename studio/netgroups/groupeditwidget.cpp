#include "groupeditwidget.h"

#include "vxi18nutil.h"

#include <QLabel>
#include <QStringList>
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
    // Until the editor is built, the groups are at least named with their members: the
    // ungrouped devices are the list beside it.
    QMap<QString, QStringList> groups;
    QList<QMap<QString, QString>> ungrouped;
    for (const NetGroupAttr &r : qAsConst(m_records)) {
        if (r.groupEnabled)
            groups[r.groupName] << r.serialNumber;
        else
            ungrouped.append(r.info);
    }
    QStringList lines{VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet")), QString()};
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        lines << QStringLiteral("%1 (%2): %3")
                     .arg(it.key(), QString::number(it.value().size()), it.value().join(QStringLiteral(", ")));
    m_summary->setText(lines.join(QLatin1Char('\n')));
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
