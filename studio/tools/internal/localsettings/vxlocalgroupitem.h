#pragma once

// A heading between the local settings; stores nothing.

#include "vxlocalctrlbase.h"

class VXLocalGroupItem : public VXLocalCtrlBase
{
    Q_OBJECT
public:
    VXLocalGroupItem(const VXLocalCtrlInfo &info, QWidget *parent = nullptr);
};
