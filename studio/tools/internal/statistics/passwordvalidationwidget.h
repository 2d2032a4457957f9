#pragma once

// Asks for the statistics password; accepted only with the right one.

#include "studio_tools_global.h"
#include "wdialogex.h"

class LineEditEx;

class PasswordValidationWidget : public WDialogEx
{
    Q_OBJECT
public:
    explicit PasswordValidationWidget(QWidget *parent = nullptr);
    LineEditEx *passwordEdit() const { return m_edit; }

private slots:
    void slotOK();

private:
    LineEditEx *m_edit = nullptr;
};
