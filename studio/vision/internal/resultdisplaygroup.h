#pragma once

// The row widget of a workflow in the result display tree.

#include "resultdisplaywidget.h"

class ResultDisplayGroup : public ResultDisplayWidget
{
    Q_OBJECT
public:
    explicit ResultDisplayGroup(QWidget *parent = nullptr);
};
