#pragma once

// The row widget of a node in the result display tree.

#include "resultdisplaywidget.h"

class ResultDisplayItem : public ResultDisplayWidget
{
    Q_OBJECT
public:
    explicit ResultDisplayItem(QWidget *parent = nullptr);
};
