#include "imageroilabelcombobox.h"

#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>

ImageROILabelComboBox::ImageROILabelComboBox(QWidget *parent) : ComboBoxEx(parent)
{
    installEventFilter(this);
}

bool ImageROILabelComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::FocusIn)
        emit labelComboBoxFocusIn();
    if (watched == this && event->type() == QEvent::ShortcutOverride) {
        // Ctrl+A and Ctrl+D step to the previous and next image from the label box too (the
        // page's shortcuts), rather than being taken as editing keys by the line edit.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_A || key->key() == Qt::Key_D))
            return true;
    }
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
