#pragma once

// Changes the statistics password: the old one, the new one twice.

#include "studio_tools_global.h"
#include "wdialogex.h"

class LineEditEx;

class PasswordChangeWidget : public WDialogEx
{
    Q_OBJECT
public:
    explicit PasswordChangeWidget(QWidget *parent = nullptr);
    LineEditEx *oldEdit() const { return m_old; }
    LineEditEx *newEdit() const { return m_new; }
    LineEditEx *confirmEdit() const { return m_confirm; }

private slots:
    void slotOK();

private:
    LineEditEx *m_old = nullptr;
    LineEditEx *m_new = nullptr;
    LineEditEx *m_confirm = nullptr;
};
