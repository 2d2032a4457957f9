#pragma once
#include "studio_workflow_global.h"

// "SOI": the search regions of a tool node. Mutual exclusion is always on and they carry no
// label, whatever "Mutex" and "Text" say.

#include "vxroicontrolbase.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXSOIButton : public VXRoiControlBase
{
    Q_OBJECT
public:
    explicit VXSOIButton(QObject *parent = nullptr);

    bool init(QWidget *parent) override;
};
