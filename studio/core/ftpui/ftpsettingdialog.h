#pragma once
#include "studio_core_ftpui_global.h"

#include "wdialogex.h"

class FtpSettingWidget;

// The FTP settings dialog; deletes itself when it closes.
class STUDIO_CORE_FTPUI_EXPORT FtpSettingDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit FtpSettingDialog(QWidget *parent = nullptr);

    FtpSettingWidget *settingWidget() const { return m_widget; }
    bool onOk() override;

    // Runs the dialog modally; true when the stored port, user, password or folder differ
    // afterwards, so the caller restarts the server only then (a restart cuts transfers).
    static bool editSettings(QWidget *parent = nullptr);

private:
    void initUi();

    FtpSettingWidget *m_widget = nullptr;
};
