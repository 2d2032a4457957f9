#include "addnodeitem.h"

#include "visionlogging.h"
#include "visiontoast.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

AddNodeItem::AddNodeItem(QWidget *parent)
    : QWidget(parent)
{
    m_caption = addTileCaption(this, QStringLiteral("labName"), QStringLiteral("border:none;font-size:14px;"));
    m_caption->setMinimumHeight(40);
    m_caption->setContentsMargins(5, 2, 5, 2);
}

AddNodeItem::~AddNodeItem() { qCDebug(lcVision) << "AddNodeItem::~AddNodeItem"; }

void AddNodeItem::setTool(const VXToolNode &tool, const QString &iconPath)
{
    m_tool = tool;
    m_icon.load(iconPath);
    m_caption->setText(tool.displayName);
    update();
}

void AddNodeItem::paintEvent(QPaintEvent *e)
{
    if (!m_icon.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.drawPixmap(width() / 2 - m_icon.width() / 2, height() / 2 - 20 - m_icon.height() / 2, m_icon);
    }
    QWidget::paintEvent(e);
}
