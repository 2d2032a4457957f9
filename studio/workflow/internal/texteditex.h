#pragma once
#include "studio_workflow_global.h"

// A plain-text editor for scripts: paste and drop insert plain text only, with no-break
// spaces turned into spaces (web pages and office files paste them, the camera's script
// reader does not take them); tells when it loses the focus.

#include <QTextEdit>

class STUDIO_WORKFLOW_TEST_EXPORT TextEditEx : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEditEx(QWidget *parent = nullptr);

signals:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};
