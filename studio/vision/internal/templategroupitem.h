#pragma once

// One group row of the template manager: the model manager's group row.

#include "resgroupitem.h"

class TemplateGroupItem : public ResGroupItem
{
    Q_OBJECT
public:
    using ResGroupItem::ResGroupItem;
};
