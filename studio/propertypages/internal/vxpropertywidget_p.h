#pragma once

#include "vxpropertywidget.h"

#include <QHash>
#include <QMultiMap>

class QScrollArea;
class QTabWidget;

// The rows last made for a shown group, and what they were made from.
struct VXGroupRows
{
    QPointer<QWidget> title;
    QPointer<QWidget> content;
    QPointer<QWidget> line;
    QString made;
    // Made before the group's controls, so they are made inside it; not yet in the page's column.
    bool fresh = false;
};

struct VXPropertyWidget::Private
{
    int maxPageWidth = -1;
    int labelWidth = 200;
    // Off: items are laid out without their name labels.
    bool labelVisible = true;
    bool changedTips = false;
    bool compactMargins = false;
    bool deviceless = false;
    bool embedded = false;
    int showLevel = 1;
    _tagVXPropertyInfo *info = nullptr;
    QPointer<VXROIHost> imageView;
    QTabWidget *tabWidget = nullptr;
    QMap<QString, QScrollArea *> pages;
    QMultiMap<QString, VXControlBase *> controls;
    QHash<const _tagVXPropertyItem *, VXControlBase *> byItem;
    QHash<const _tagVXPropertyGroup *, VXGroupRows> groupRows;
    // Records whose visibility is being worked out: a trigger cycle meets one again.
    QSet<const void *> visiting;
    // Pages whose controls are not made yet: made when the page is first shown or when one of
    // its controls is first asked for. The values handed in with the page set wait for them.
    QSet<const _tagVXPropertyPage *> unbuilt;
    VXPropertyValue pendingValues;

    void ensurePageBuilt(VXPropertyWidget *q, const _tagVXPropertyPage *page);
    void ensureAllBuilt(VXPropertyWidget *q);
    void applyPageRefLimits(VXPropertyWidget *q, const _tagVXPropertyPage *page);
};
