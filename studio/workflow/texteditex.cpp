/*
 * Text edit that reports lost focus and takes pasted content as plain text.
 */
#include "texteditex.h"

#include <QMimeData>

TextEditEx::TextEditEx(QWidget *parent) : QTextEdit(parent) {}

void TextEditEx::focusOutEvent(QFocusEvent *event)
{
    emit lostFocus();
    QTextEdit::focusOutEvent(event);
}

void TextEditEx::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    // No-break spaces look like ordinary ones but compare differently.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    textCursor().insertText(text);
    ensureCursorVisible();
}
