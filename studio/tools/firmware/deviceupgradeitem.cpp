#include "deviceupgradeitem.h"

#include "vxtr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

DeviceUpgradeItem::DeviceUpgradeItem(const QString &deviceId, QWidget *parent)
    : DeviceRowItem(deviceId, 70, parent)
{
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labStatus"));
    m_status->setStyleSheet(QStringLiteral("font-size:12px;"));
    // Status texts are built from our keys and the kit's codes: plain text.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A long reason is cut to the row, not widening it past its button.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_bar->setFixedWidth(120);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar { background-color: #ebebeb;}QProgressBar::chunk { background-color: #76c7c0;}"));
    m_bar->hide();
    m_check = makeTickBox();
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
    row->addWidget(pictureLabel());
    auto *col = new QVBoxLayout;
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(nameLabel());
    col->addWidget(infoLabel());
    auto *sub = new QHBoxLayout;
    sub->addWidget(m_status, 1);
    sub->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sub->addWidget(m_bar);
    col->addLayout(sub);
    row->addLayout(col, 1);
    row->addWidget(m_check);
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { emit signal_deviceUpgrade(objectName()); });
}

void DeviceUpgradeItem::setProgress(int progress)
{
    if (m_bar->value() != progress)
        m_bar->setValue(progress);
}

void DeviceUpgradeItem::setStatusText(const QString &text, bool good)
{
    // green and red dark enough to read on the row (and on its hover colour)
    m_status->setStyleSheet(good ? QStringLiteral("QLabel{color:#1b6e20;}") : QStringLiteral("QLabel{color:#b71c1c;}"));
    m_statusText = text;
    showStatus();
}

void DeviceUpgradeItem::showStatus()
{
    const QString shown = m_status->fontMetrics().elidedText(m_statusText, Qt::ElideRight, m_status->width());
    m_status->setText(shown);
    // The label lets the mouse through to the row: the row shows the whole text.
    const QString whole = shown == m_statusText ? QString() : m_statusText;
    m_status->setToolTip(whole);
    setToolTip(whole);
}

void DeviceUpgradeItem::resizeEvent(QResizeEvent *event)
{
    DeviceRowItem::resizeEvent(event);
    showStatus();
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
