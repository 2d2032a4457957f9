#pragma once

// The command console. Not there yet: the dialog says so. Sending a command whose text holds
// "REBOOT" marks the expected disconnection on the application object ("SendRebootCmd").

#include "wdialogex.h"

class SendCmdDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit SendCmdDlg(QWidget *parent = nullptr);
    static void noteSentCommand(const QString &command);
};
