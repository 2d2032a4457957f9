#include "imageroilabelcombobox.h"

#include <QEvent>

ImageROILabelComboBox::ImageROILabelComboBox(QWidget *parent) : ComboBoxEx(parent)
{
    installEventFilter(this);
}

bool ImageROILabelComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::FocusIn)
        emit labelComboBoxFocusIn();
    // The event always goes on as usual.
    return QObject::eventFilter(watched, event);
}
