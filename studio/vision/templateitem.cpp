/*
 * Draws one template as a tile with a thumbnail, a caption and a delete button. setInfo() stores
 * the ids and the thumbnail path; reloadImage() can be called again once the file at that path
 * exists.
 */
#include "templateitem.h"

#include "visionlogging.h"
#include "visiontoast.h"
#include "vxstyle.h"
#include "vxuihelper.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TemplateItem::TemplateItem(QWidget *parent)
    : QWidget(parent)
{
    m_name = addTileCaption(this, QStringLiteral("labName"), QStringLiteral("QLabel{border:none; font-size:14px;}"));
    m_name->setMinimumHeight(40);
    m_name->setContentsMargins(5, 2, 5, 2);
    m_delete = addTileDeleteButton(this);
    // The ids are read at click time, so those from the latest setInfo() are sent.
    connect(m_delete, &QPushButton::clicked, this, [this] { emit remove(m_groupUuid, m_info.uuid, m_info.name); });
}

TemplateItem::~TemplateItem() { qCDebug(lcVision) << "TemplateItem::~TemplateItem"; }

void TemplateItem::setInfo(const QString &groupUuid, const VisionResInfo &info, const QString &thumbnailPath)
{
    m_groupUuid = groupUuid;
    m_info = info;
    m_path = thumbnailPath;
    setElidedText(m_name, info.name, 100);
    reloadImage();
}

bool TemplateItem::reloadImage()
{
    // Cleared first, so a missing or unreadable file leaves no old picture.
    m_image = QPixmap();
    if (!m_path.isEmpty())
        m_image.load(m_path);
    update();
    return !m_image.isNull();
}

void TemplateItem::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The button is in no layout and must follow the right edge by hand.
    m_delete->move(width() - 24, 4);
}

void TemplateItem::paintEvent(QPaintEvent *e)
{
    if (!m_image.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // A 135 by 135 tile gets a 125 by 90 picture, stretched to fit, above the caption.
        painter.drawPixmap(rect().adjusted(5, 5, -5, -40), m_image);
    }
    QWidget::paintEvent(e);
}
