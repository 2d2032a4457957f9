#pragma once

// The code editor of both script controls: a paste counts as leaving the editor (the value
// is taken at once), no context menu, and no-break spaces arrive as plain spaces.

#include "studio_controls_global.h"

#include <Qsci/qsciscintilla.h>

class STUDIO_CONTROLS_TEST_EXPORT VXQsciScintilla : public QsciScintilla
{
    Q_OBJECT
public:
    using QsciScintilla::QsciScintilla;

signals:
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
};
