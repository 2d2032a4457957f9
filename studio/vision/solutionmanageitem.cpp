/*
 * Shows one solution as a list row with its number, icon, name and delete button, and marks the
 * solution in use with a corner badge. The order of calls matters: setupUi() creates the child
 * widgets, setSolution() fills them and stores the list row, and updateSelectionStyle() then
 * colours them. The selection is not stored here but read from the list row on each restyle, so
 * the owner must call updateSelectionStyle() whenever the selection changes.
 */
#include "solutionmanageitem.h"
#include "visiontoast.h"

#include "visionlogging.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QSvgRenderer>

using VXText::tr_;

SolutionManageItem::SolutionManageItem(QWidget *parent)
    : QWidget(parent)
{
    // Without this attribute a QWidget subclass does not paint a background set through a style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
}

SolutionManageItem::~SolutionManageItem() { qCDebug(lcVision) << "SolutionManageItem::~SolutionManageItem()..."; }

// Must run once before setSolution(), which writes to the widgets made here, and while the widget
// that handles deletion is still the parent.
void SolutionManageItem::setupUi()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(0);
    m_index = new QLabel(this);
    m_index->setObjectName(QStringLiteral("labIndex"));
    m_index->setFixedWidth(36);
    m_index->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_index);
    auto *inner = new QWidget(this);
    // Draws just the thin line between number and content; the leading dot keeps the border off
    // the labels inside.
    inner->setStyleSheet(QStringLiteral(".QWidget{border:0px solid #d5d5d5; border-left-width:1px;}"));
    auto *innerLayout = new QHBoxLayout(inner);
    innerLayout->setContentsMargins(12, 0, 6, 0);
    innerLayout->setSpacing(12);
    m_icon = new QLabel(inner);
    m_icon->setFixedSize(40, 40);
    m_name = new QLabel(inner);
    m_name->setObjectName(QStringLiteral("labName"));
    // Markup in a solution name is shown as typed and not interpreted.
    m_name->setTextFormat(Qt::PlainText);
    // 180 would not fit beside index, icon and delete button in the 300 px column.
    m_name->setMinimumWidth(120);
    m_name->setMouseTracking(true);
    innerLayout->addWidget(m_icon);
    innerLayout->addWidget(m_name, 1);
    layout->addWidget(inner, 1);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("ID_Delete"));
    m_delete->setFixedSize(32, 32);
    // The button has no click handler of its own. The parent recognises it by the object name
    // ID_Delete and does the deleting, so that name must stay in step with the parent's event
    // filter.
    if (parentWidget())
        m_delete->installEventFilter(parentWidget());
    layout->addWidget(m_delete);
}

// Ties the widget to its list row, which it does not own. The number is whatever the caller passes
// and need not match the position on screen.
void SolutionManageItem::setSolution(const SolutionInfo &info, bool isCurrent, int index, QListWidgetItem *row)
{
    m_info = info;
    m_isCurrent = isCurrent;
    m_row = row;
    m_index->setText(QString::number(index));
    setFittedText(m_name, info.solName);
    // The solution in use offers no delete button, in line with the check in the dialog's event
    // filter.
    m_delete->setVisible(!isCurrent);
}

void SolutionManageItem::updateSelectionStyle()
{
    // Before setSolution() there is no row to ask, so the call does nothing.
    if (!m_row)
        return;
    const bool selected = m_row->isSelected();
    m_index->setStyleSheet(selected ? QStringLiteral("QLabel{color:#ffffff; font-size:20px; font-weight:bold;}")
                                    : QStringLiteral("QLabel{color:#0c3484; font-size:20px; font-weight:bold;}"));
    m_icon->setStyleSheet(QStringLiteral("QLabel{background-image:url(:/res/images/%1); background-repeat:no-repeat; background-position:center;}")
                              .arg(selected ? QStringLiteral("sol_item_hover.svg") : QStringLiteral("sol_item.svg")));
    m_name->setStyleSheet(selected ? QStringLiteral("QLabel{color:#ffffff; font-size:14px; font-weight:bold;}")
                                   : QStringLiteral("QLabel{color:#000000; font-size:14px; font-weight:bold;}"));
    // Set up again on each restyle because the hover icon depends on the selection: a white one
    // for selected rows, the normal one otherwise.
    VXUIHelper::setupImageButton(m_delete, VXStyle::qssIconButton, QStringLiteral(":/res/images/delete.svg"),
                                 selected ? QStringLiteral(":/res/images/delete_hover_white.svg")
                                          : QStringLiteral(":/res/images/delete_hover.svg"),
                                 tr_("#IDS_Delete"));
    update();
}

void SolutionManageItem::paintEvent(QPaintEvent *e)
{
    if (m_isCurrent) {
        QSvgRenderer renderer(QStringLiteral(":/res/images/sol_using_icon.svg"));
        if (renderer.isValid()) {
            QPainter painter(this);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // Places a 24 by 24 badge in the top right corner. In a row 280 wide, right() is 279,
            // so the badge starts at x = 255. Child widgets are painted later and lie above it.
            renderer.render(&painter, QRectF(rect().right() - 24, rect().top(), 24, 24));
        }
    }
    QWidget::paintEvent(e);
}
