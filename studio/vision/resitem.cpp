/*
 * Shows one resource as a tile: a painted icon, a name and version caption, and a delete button.
 * setInfo() splits the resource's name into the two captions and keeps the full record, which the
 * delete button's signal hands on. The tile removes nothing itself.
 */
#include "resitem.h"

#include "visiontoast.h"
#include "vxstyle.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ResItem::ResItem(QWidget *parent)
    : QWidget(parent)
{
    m_name = addTileCaption(this, QStringLiteral("labName"), QStringLiteral("QLabel{border:none; font-size:16px;}"));
    m_name->setFixedHeight(24);
    m_name->setContentsMargins(5, 2, 5, 2);
    m_version = addTileCaption(this, QStringLiteral("labVersion"), QStringLiteral("QLabel{border:none; font-size:12px;}"));
    m_version->setText(QStringLiteral("-"));
    m_version->setFixedHeight(24);
    m_version->setContentsMargins(2, 2, 2, 2);
    m_delete = addTileDeleteButton(this);
    connect(m_delete, &QPushButton::clicked, this, [this] { emit remove(m_groupUuid, m_info.uuid, m_info.name); });
}

void ResItem::setInfo(const QString &groupUuid, const VisionResInfo &info)
{
    m_groupUuid = groupUuid;
    m_info = info;
    // The last marker counts: "Cap_V1_V2" gives name "Cap_V1" and version "V2". Without a marker
    // the version caption is left alone, which is "-" on a new tile.
    int p = info.name.lastIndexOf(QLatin1String("_V"));
    if (p < 0)
        p = info.name.lastIndexOf(QLatin1String("_v"));
    QString name = info.name;
    if (p >= 0) {
        name = info.name.left(p);
        setElidedText(m_version, info.name.mid(p + 1), 120);
    }
    setElidedText(m_name, name, 100);
    m_icon.load(QStringLiteral(":/res/images/addtool_icon_default.svg"));
    update();
}

void ResItem::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The button is placed by hand, so it has to follow each resize: at a width of 135 it sits at
    // x = 111.
    m_delete->move(width() - 24, 4);
}

void ResItem::paintEvent(QPaintEvent *e)
{
    if (!m_icon.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QPoint centre(width() / 2, height() / 2 - 20);
        painter.drawPixmap(centre.x() - m_icon.width() / 2, centre.y() - m_icon.height() / 2, m_icon);
    }
    QWidget::paintEvent(e);
}
