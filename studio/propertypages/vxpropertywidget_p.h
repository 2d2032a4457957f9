#pragma once

#include "vxpropertywidget.h"

#include <QHash>
#include <QMultiMap>

class QScrollArea;
class QTabWidget;

struct VXPropertyWidget::Private
{
    int maxPageWidth = -1;
    int labelWidth = 200;
    bool changedTips = false;
    bool compactMargins = false;
    bool embedded = false;
    int showLevel = 1;
    _tagVXPropertyInfo *info = nullptr;
    QPointer<VisionImageWidget> imageView;
    QTabWidget *tabWidget = nullptr;
    QMap<QString, QScrollArea *> pages;
    QMultiMap<QString, VXControlBase *> controls;
    QHash<const _tagVXPropertyItem *, VXControlBase *> byItem;
    // Records whose visibility is being worked out: a trigger cycle meets one again.
    QSet<const void *> visiting;
};
