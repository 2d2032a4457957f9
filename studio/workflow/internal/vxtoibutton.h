#pragma once
#include "studio_workflow_global.h"

// "TOI": the template regions of a tool node, rectangles.

#include "vxroicontrolbase.h"

class VXTOIButton : public VXRoiControlBase
{
    Q_OBJECT
public:
    explicit VXTOIButton(QObject *parent = nullptr);

    bool init(QWidget *parent) override;
};
