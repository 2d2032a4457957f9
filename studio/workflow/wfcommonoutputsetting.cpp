/*
 * Fills in the option lists of the common output settings, the image output choices coming from
 * the node page of the same frame.
 */
#include "wfcommonoutputsetting.h"

#include "editnavframe.h"
#include "vxcontrolbase.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "wfnodeedit.h"
#include "wfoutputconfig.h"

WFCommonOutputSetting::WFCommonOutputSetting(QWidget *parent)
    : CommonOutputSetting(parent)
    , m_page(qobject_cast<WFOutputConfig *>(parent))
{
}

void WFCommonOutputSetting::setControlData(const QString &controlId, const QVariant &options)
{
    VXPropertyWidget *widget = propertyWidget();
    VXControlBase *control = widget ? widget->findControl(controlId) : nullptr;
    if (control)
        control->setOptions(options);
}

void WFCommonOutputSetting::preparePages(_tagVXPropertyInfo *info)
{
    _tagVXPropertyItem *item = info ? info->findPropertyInfo(QStringLiteral("output_image")) : nullptr;
    // The page is null when the parent widget is not a WFOutputConfig; the item then keeps the
    // options it came with.
    if (!item || !m_page || !m_page->frame())
        return;
    if (auto *nodes = qobject_cast<WFNodeEdit *>(m_page->frame()->page(10)))
        item->setElementValue(QStringLiteral("StringList"), nodes->imageOutputOptions());
}
