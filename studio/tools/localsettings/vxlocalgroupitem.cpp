/*
 * Draws a group heading, a coloured bar beside a bold caption, with no editor.
 */
#include "vxlocalgroupitem.h"

#include <QHBoxLayout>
#include <QLabel>

VXLocalGroupItem::VXLocalGroupItem(const VXLocalCtrlInfo &info, QWidget *parent)
    : VXLocalCtrlBase(info, parent)
{
    setFixedHeight(40);
    // Builds its own layout and so must not call initUi as well: a widget accepts one layout, and
    // a second would not be installed.
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(10, 0, 0, 0);
    h->setSpacing(10);
    h->setAlignment(Qt::AlignLeft);
    auto *bar = new QLabel(this);
    bar->setStyleSheet(QStringLiteral("max-width:4px;max-height:14px;min-height:14px;background-color:#0c3484;"));
    auto *label = new QLabel(labelText(info.Label) + QLatin1Char(':'), this);
    label->setObjectName(QStringLiteral("labGroup"));
    label->setStyleSheet(QStringLiteral("font-size:14px; font-weight:bold; color:#000000;"));
    h->addWidget(bar);
    h->addWidget(label);
}
