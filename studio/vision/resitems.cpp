// The model manager's group row and model tile.
#include "resgroupitem.h"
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

namespace {
// Elides the label's text to width; the full text becomes the tool tip when it was cut.
void setElided(QLabel *label, const QString &text, int width)
{
    // The whole text goes in first because the shortening below works on what the label holds. The
    // old tool tip is cleared so that a short name does not keep the tip of a longer one before
    // it.
    label->setText(text);
    label->setToolTip(QString());
    if (VXUIHelper::elideLabelText(label, width, true))
        label->setToolTip(text);
}
} // namespace

ResGroupItem::ResGroupItem(QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(40, 40);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setTextFormat(Qt::PlainText);
    // 180 would not fit beside the icon and the delete button in the 300 px column.
    m_name->setMinimumWidth(120);
    m_name->setMouseTracking(true);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("ID_Delete"));
    m_delete->setFixedSize(32, 32);
    // The press is reported to the widget given here, not to the parent the row gets later when a
    // list adopts it.
    if (parent)
        m_delete->installEventFilter(parent);
    layout->addWidget(m_icon);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_delete);
}

void ResGroupItem::setName(const QString &name)
{
    m_fullName = name;
    // Measured against the label's width at this moment, less 10 px: a label 120 px wide leaves
    // 110 px for the text. A later resize does not fit the text again.
    setElided(m_name, name, m_name->width() - 10);
}

// Returns the uncut name, so that comparing it with other names does not depend on how much fits
// in the label.
QString ResGroupItem::name() const { return m_fullName; }

void ResGroupItem::updateStyle()
{
    // A row that has not been given its list item yet counts as unselected.
    const bool selected = m_item && m_item->isSelected();
    m_icon->setStyleSheet(QStringLiteral("background-image:url(:/res/images/%1); background-repeat:no-repeat; background-position:center;")
                              .arg(selected ? QStringLiteral("sol_item_hover.svg") : QStringLiteral("sol_item.svg")));
    m_name->setStyleSheet(selected ? QStringLiteral("color:#ffffff; font-size:14px; font-weight:bold;")
                                   : QStringLiteral("color:#000000; font-size:14px; font-weight:bold;"));
    // Set up anew on each change of selection because the hover image differs: a selected row uses
    // the white one.
    VXUIHelper::setupImageButton(m_delete, VXStyle::qssIconButton, QStringLiteral(":/res/images/delete.svg"),
                                 selected ? QStringLiteral(":/res/images/delete_hover_white.svg")
                                          : QStringLiteral(":/res/images/delete_hover.svg"),
                                 visionText("#IDS_Delete"));
    update();
}

ResItem::ResItem(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The stretch takes up the spare height and pushes both captions to the bottom, leaving the
    // upper part free for the icon drawn in paintEvent().
    layout->addStretch(1);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFixedHeight(24);
    m_name->setContentsMargins(5, 2, 5, 2);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name->setStyleSheet(QStringLiteral("QLabel{border:none; font-size:16px;}"));
    m_version = new QLabel(QStringLiteral("-"), this);
    m_version->setObjectName(QStringLiteral("labVersion"));
    m_version->setTextFormat(Qt::PlainText);
    m_version->setFixedHeight(24);
    m_version->setContentsMargins(2, 2, 2, 2);
    m_version->setWordWrap(true);
    m_version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_version->setStyleSheet(QStringLiteral("QLabel{border:none; font-size:12px;}"));
    layout->addWidget(m_name);
    layout->addWidget(m_version);
    // Not part of the layout; resizeEvent() keeps it in the top right corner.
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_delete->setFixedSize(16, 16);
    VXUIHelper::setupImageButton(m_delete, VXStyle::qssIconButton, QStringLiteral(":/res/images/wf_delete.svg"),
                                 QStringLiteral(":/res/images/wf_delete_hover.svg"), visionText("#IDS_Delete"));
    // Only reports the wish to delete, with the ids and the full name for the question to the
    // user. The receiver decides whether the tile goes.
    connect(m_delete, &QPushButton::clicked, this, [this] { emit remove(m_groupUuid, m_info.uuid, m_info.name); });
}

void ResItem::setInfo(const QString &groupUuid, const VisionResInfo &info)
{
    m_groupUuid = groupUuid;
    m_info = info;
    // Searches from the end, so an earlier marker stays in the name: "Part_V2_V10" splits into
    // "Part_V2" and "V10". The small "_v" is tried only when there is no "_V" at all, so "a_V1_v2"
    // gives "a" and "V1_v2".
    int p = info.name.lastIndexOf(QLatin1String("_V"));
    if (p < 0)
        p = info.name.lastIndexOf(QLatin1String("_v"));
    QString name = info.name;
    if (p >= 0) {
        // Skips just the underscore, so the version caption keeps its letter V.
        name = info.name.left(p);
        setElided(m_version, info.name.mid(p + 1), 120);
    }
    setElided(m_name, name, 100);
    m_icon.load(QStringLiteral(":/res/images/addtool_icon_default.svg"));
    update();
}

void ResItem::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // 24 px from the right edge leaves 8 px beside the 16 px button.
    m_delete->move(width() - 24, 4);
}

void ResItem::paintEvent(QPaintEvent *e)
{
    if (!m_icon.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The icon's middle lies 20 px above the tile's, clear of the captions below. In a tile
        // 135 px high that is y = 67 - 20 = 47.
        const QPoint centre(width() / 2, height() / 2 - 20);
        painter.drawPixmap(centre.x() - m_icon.width() / 2, centre.y() - m_icon.height() / 2, m_icon);
    }
    QWidget::paintEvent(e);
}
