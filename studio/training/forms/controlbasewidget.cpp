/*
 * Gives the form controls a common row of caption and field, and access to the project's train
 * type.
 */
#include "controlbasewidget.h"

#include "trainprojectinfo.h"

#include <QHBoxLayout>
#include <QLabel>

ControlBaseWidget::ControlBaseWidget(QWidget *parent)
    : QWidget(parent)
{
}

QString ControlBaseWidget::projectTrainType()
{
    return TrainProjectInfo::instance()->trainType();
}

// Installs the layout on this widget, so call it once, from a constructor, and set no other
// layout. The returned label belongs to this widget; its text is a placeholder until
// setControlAttr() fills it.
QLabel *ControlBaseWidget::buildCaptionRow(QWidget *field, QSizePolicy::Policy captionVertical)
{
    auto *h = new QHBoxLayout(this);
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->setSpacing(0);
    h->setContentsMargins(0, 0, 0, 0);
    h->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    auto *label = new QLabel(QStringLiteral("TextLabel"), this);
    label->setObjectName(QStringLiteral("label"));
    // Keeps a caption with characters such as < from being shown as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Minimum, captionVertical);
    // Wider than the form's 80 so the fields of a column line up, with a gap before them.
    label->setMinimumSize(120, 25);
    label->setContentsMargins(0, 0, 8, 0);
    label->setMaximumHeight(25);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setMinimumSize(150, 30);
    field->setMaximumHeight(30);
    h->addWidget(label);
    h->addWidget(field);
    h->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    return label;
}
