/*
 * Shows one group as a row of icon, name and delete button, coloured by whether its list item is
 * selected. The row does not watch the list: whoever changes the selection has to call
 * updateStyle() again, and a row without a list item is drawn as unselected. A press on the delete
 * button is left to the parent's event filter.
 */
#include "resgroupitem.h"

#include "visiontoast.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

ResGroupItem::ResGroupItem(QWidget *parent)
    : QWidget(parent)
{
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
    // The filter stays with this parent even after a list takes the row over as an item widget.
    // The button must remain a direct child named ID_Delete, since the dialog finds the row by
    // both.
    if (parent)
        m_delete->installEventFilter(parent);
    layout->addWidget(m_icon);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_delete);
}

void ResGroupItem::setName(const QString &name)
{
    // Kept apart from the label, whose text may be shortened to fit.
    m_fullName = name;
    setFittedText(m_name, name);
}

QString ResGroupItem::name() const { return m_fullName; }

void ResGroupItem::updateStyle()
{
    const bool selected = m_item && m_item->isSelected();
    m_icon->setStyleSheet(QStringLiteral("background-image:url(:/res/images/%1); background-repeat:no-repeat; background-position:center;")
                              .arg(selected ? QStringLiteral("sol_item_hover.svg") : QStringLiteral("sol_item.svg")));
    m_name->setStyleSheet(selected ? QStringLiteral("color:#ffffff; font-size:14px; font-weight:bold;")
                                   : QStringLiteral("color:#000000; font-size:14px; font-weight:bold;"));
    VXUIHelper::setupImageButton(m_delete, VXStyle::qssIconButton, QStringLiteral(":/res/images/delete.svg"),
                                 selected ? QStringLiteral(":/res/images/delete_hover_white.svg")
                                          : QStringLiteral(":/res/images/delete_hover.svg"),
                                 tr_("#IDS_Delete"));
    update();
}
