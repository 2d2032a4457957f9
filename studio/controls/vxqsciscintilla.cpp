/*
 * Adapts the script editor so that a paste or a loss of focus tells the owner to check and store
 * the script.
 */
#include "vxqsciscintilla.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>

void VXQsciScintilla::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        {
            // Holds back the change signals during the paste. The inner scope must end before
            // lostFocus is emitted, or that signal would be blocked too.
            const QSignalBlocker quiet(this);
            QsciScintilla::keyPressEvent(event);
        }
        emit lostFocus();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void VXQsciScintilla::focusOutEvent(QFocusEvent *event)
{
    emit lostFocus();
    QsciScintilla::focusOutEvent(event);
}

// An ignored event goes on to the parent widget, so the editor's own menu does not open.
void VXQsciScintilla::contextMenuEvent(QContextMenuEvent *event) { event->ignore(); }

QByteArray VXQsciScintilla::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    if (source && source->hasText()) {
        rectangular = false;
        QString text = source->text();
        // Text copied from web pages often holds no-break spaces, which Lua does not accept as
        // blanks.
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        return text.toUtf8();
    }
    return QsciScintilla::fromMimeData(source, rectangular);
}
