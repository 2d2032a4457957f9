#pragma once

// A local setting chosen from options, stored as the option's index.

#include "vxlocalctrlbase.h"

class ComboBoxEx;

class STUDIO_TOOLS_TEST_EXPORT VXLocalComboBox : public VXLocalCtrlBase
{
    Q_OBJECT
public:
    VXLocalComboBox(const VXLocalCtrlInfo &info, QWidget *parent = nullptr);
    ComboBoxEx *comboBox() const { return m_box; }

private slots:
    void onCurrentIndexChanged(int index);

private:
    ComboBoxEx *m_box = nullptr;
};
