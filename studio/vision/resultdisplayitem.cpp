/*
 * Builds the row widget for nodes, which adds just the label to the base.
 */
#include "resultdisplayitem.h"

ResultDisplayItem::ResultDisplayItem(QWidget *parent)
    : ResultDisplayWidget(parent)
{
    addLabel();
}
