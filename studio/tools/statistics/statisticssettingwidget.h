#pragma once

// Chooses the networked barcode readers for statistics mode: every eligible reader the kit
// knows when it opens (no cameras, RFID readers or readers behind a base station), by address,
// with select-all and OK.

#include "statisticsdeviceslst.h"
#include "studio_tools_global.h"
#include "wdialogex.h"

class QCheckBox;
class StatisticsDeviceList;

class STUDIO_TOOLS_EXPORT StatisticsSettingWidget : public WDialogEx
{
    Q_OBJECT
public:
    explicit StatisticsSettingWidget(QWidget *parent = nullptr);

    static bool isEligible(const VXDeviceInfoMap &info);
    void getCheckedDevices(StatisticsDevicesLst &out) const;
    StatisticsDevicesLst getCheckedDevices() const;
    StatisticsDeviceList *deviceList() const { return m_list; }
    QCheckBox *selectAllBox() const { return m_selectAll; }

private slots:
    void onBtnClickedSelectAll();
    void slotStateChanged(int state);
    void slotOK();

private:
    StatisticsDeviceList *m_list = nullptr;
    QCheckBox *m_selectAll = nullptr;
};
