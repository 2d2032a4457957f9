#include "imageroilabelcombobox.h"

#include <QCompleter>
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

void ImageROILabelComboBox::makeLabelBox()
{
    setFocusPolicy(Qt::WheelFocus);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // "Cat" and "cat" are two labels: typing one must not complete to the other.
    completer()->setCaseSensitivity(Qt::CaseSensitive);
}
