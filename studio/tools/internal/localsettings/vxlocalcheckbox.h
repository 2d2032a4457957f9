/*
 * Adds a check box to the base's settings row; invalidReason is not overridden, so this row
 * reports no unusable value.
 */
#pragma once

// A local setting switched on ("1") or off ("0").

#include "vxlocalctrlbase.h"

class QCheckBox;

class STUDIO_TOOLS_TEST_EXPORT VXLocalCheckBox : public VXLocalCtrlBase
{
    Q_OBJECT
public:
    VXLocalCheckBox(const VXLocalCtrlInfo &info, QWidget *parent = nullptr);
    QCheckBox *checkBox() const { return m_box; }

private slots:
    void onClicked(bool checked);

private:
    QCheckBox *m_box = nullptr;
};
