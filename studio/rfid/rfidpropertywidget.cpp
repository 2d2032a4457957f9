/*
 * Binds the command before loading, because the page loader is reached through m_command, then
 * hands the loaded description and its values to buildPages.
 */
#include "rfidpropertywidget.h"

#include "vxdevicecommand.h"
#include "vxdevicepages.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

bool RfidPropertyWidget::initRfidPages(QPointer<VXDeviceCommand> command, const QString &pageFile)
{
    if (!bindCommand(command))
        return false;
    VXPropertyValue values;
    _tagVXPropertyInfo *info = m_command->pages().loadRfidPages(pageFile, &values, QString());
    if (!info)
        return failInit();
    return buildPages(info, values);
}
