/*
 * Creates the widget class that matches a control's configured type and hands it its attributes
 * before returning it.
 */
#include "controlbasewidgetfactory.h"

#include "comboboxwidget.h"
#include "controlsattrset.h"
#include "dataaugmentationparamwidget.h"
#include "lineeditwidget.h"

ControlBaseWidget *ControlBaseWidgetFactory::createControl(const QString &id, QWidget *parent)
{
    // An id that is not configured matches no branch below, and the result is null, so callers
    // must check it.
    const ControlAttr attr = ControlsAttrSet::instance()->controlAttr(id);
    ControlBaseWidget *w = nullptr;
    if (attr.controlType == QLatin1String("DataAugmentationParamWidget"))
        w = new DataAugmentationParamWidget(parent);
    else if (attr.controlType == QLatin1String("LineEdit"))
        w = new LineEditWidget(parent);
    else if (attr.controlType == QLatin1String("ComboBox"))
        w = new ComboBoxWidget(parent);
    if (w)
        w->setControlAttr(attr);
    return w;
}
