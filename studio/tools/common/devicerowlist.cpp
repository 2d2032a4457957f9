#include "devicerowlist.h"

#include <QHostAddress>
#include <QScrollArea>
#include <QVBoxLayout>

DeviceRowList::DeviceRowList(int rowHeight, QWidget *parent)
    : QWidget(parent)
    , m_rowHeight(rowHeight)
{
    setObjectName(QStringLiteral("deviceList"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignLeft);
    // Said of the list's widgets only: a sheet without a selector reaches the rows' tool
    // tips too, which then show black where nothing composites them.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea QWidget{background-color:transparent;}"));
    v->addWidget(scroll);
    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setFixedHeight(m_rowHeight);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    scroll->setWidget(m_content);
}

quint32 DeviceRowList::ipv4Of(const VXDeviceInfoMap &info)
{
    QHostAddress address;
    if (!address.setAddress(info.value(QStringLiteral("Ip Address"))) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return 0;
    return address.toIPv4Address();
}

void DeviceRowList::insertRow(const QString &deviceId, QWidget *row, quint32 address)
{
    int at = 0;
    while (at < m_rowAddresses.size() && m_rowAddresses.at(at) <= address)
        ++at;
    m_contentLayout->insertWidget(at, row);
    m_rowAddresses.insert(at, address);
    m_items.insert(deviceId, row);
    m_content->setFixedHeight(m_rowHeight * m_items.size());
}

QList<QWidget *> DeviceRowList::rowWidgets() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_contentLayout->count(); ++i) {
        if (QWidget *w = m_contentLayout->itemAt(i)->widget())
            out.append(w);
    }
    return out;
}

void DeviceRowList::clear()
{
    for (QWidget *row : qAsConst(m_items)) {
        m_contentLayout->removeWidget(row);
        delete row;
    }
    m_items.clear();
    m_rowAddresses.clear();
}
