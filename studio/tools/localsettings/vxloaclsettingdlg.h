#pragma once

// The studio's own preferences, one row per entry of "localsetting.xml"; OK writes every row
// to software.ini and the application properties ("HighDpiScalingEnable" to the registry only)
// and refuses while a whole-number field holds none.

#include "studio_tools_global.h"
#include "vxlocalctrlinfo.h"
#include "wdialogex.h"

class VXLocalCtrlBase;

class STUDIO_TOOLS_EXPORT VXLoaclSettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXLoaclSettingDlg(QWidget *parent = nullptr);
    // The file the dialog reads (tests point it elsewhere); the application's by default.
    static void setFileOverride(const QString &path);
    static QString filePath();

    bool onOk() override;
    QList<VXLocalCtrlBase *> rows() const { return m_rows; }

private:
    void initUi();
    void loadControls();

    QList<VXLocalCtrlInfo> m_infos;
    QList<VXLocalCtrlBase *> m_rows;
};
