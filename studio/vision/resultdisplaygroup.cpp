/*
 * Builds the row widget for groups, which adds just the label to the base.
 */
#include "resultdisplaygroup.h"

ResultDisplayGroup::ResultDisplayGroup(QWidget *parent)
    : ResultDisplayWidget(parent)
{
    addLabel();
}
