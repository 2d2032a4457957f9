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
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addStretch(1);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setMinimumHeight(40);
    m_name->setContentsMargins(5, 2, 5, 2);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_name->setStyleSheet(QStringLiteral("QLabel{border:none; font-size:14px;}"));
    layout->addWidget(m_name);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_delete->setFixedSize(16, 16);
    VXUIHelper::setupImageButton(m_delete, VXStyle::qssIconButton, QStringLiteral(":/res/images/wf_delete.svg"),
                                 QStringLiteral(":/res/images/wf_delete_hover.svg"), visionText("#IDS_Delete"));
    connect(m_delete, &QPushButton::clicked, this, [this] { emit remove(m_groupUuid, m_info.uuid, m_info.name); });
}

TemplateItem::~TemplateItem() { qCDebug(lcVision) << "TemplateItem::~TemplateItem"; }

void TemplateItem::setInfo(const QString &groupUuid, const VisionResInfo &info, const QString &thumbnailPath)
{
    m_groupUuid = groupUuid;
    m_info = info;
    m_path = thumbnailPath;
    m_name->setText(info.name);
    m_name->setToolTip(QString());
    if (VXUIHelper::elideLabelText(m_name, 100, true))
        m_name->setToolTip(info.name);
    reloadImage();
}

bool TemplateItem::reloadImage()
{
    m_image = QPixmap();
    if (!m_path.isEmpty())
        m_image.load(m_path);
    update();
    return !m_image.isNull();
}

void TemplateItem::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_delete->move(width() - 24, 4);
}

void TemplateItem::paintEvent(QPaintEvent *e)
{
    if (!m_image.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect().adjusted(5, 5, -5, -40), m_image);
    }
    QWidget::paintEvent(e);
}
