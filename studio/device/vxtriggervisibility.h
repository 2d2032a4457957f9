#pragma once

#include "studio_device_global.h"

// Whether a group or item of a device's settings page shows: its triggers may name commands
// without a control on the page, so they are evaluated on the model's effective values,
// overlaid by the values the page's controls show now.

#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxpropertywidget.h"

template<class Record>
STUDIO_DEVICE_EXPORT bool isVisibleOnDevicePage(
    const Record *record, const VXDeviceCommand *model, VXPropertyWidget *page)
{
    if (!record)
        return false;
    const QStringList links = record->triggerLinks();
    if (links.isEmpty())
        return record->visible;
    if (!record->visible)
        return false;
    QMap<QString, QVariant> values;
    if (model) {
        const QVariantMap device = model->journal().getEditedValues(links);
        for (auto it = device.constBegin(); it != device.constEnd(); ++it)
            values.insert(it.key(), it.value());
    }
    const QMap<QString, QVariant> shown = page->valuesOf(links);
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
        values.insert(it.key(), it.value());
    return record->isVisibleByTriggers(values);
}
