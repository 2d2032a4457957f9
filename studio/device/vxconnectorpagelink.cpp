/*
 * Connects the property pages to the device being edited. Installing the hooks hands the pages one
 * link object, whose calls look the connector up anew through VXCurrentDevice, so a changed device
 * is noticed at the next call. Without a device they answer false, -1 or DataResultNak.
 */
#include "vxpagedevicehooks.h"

#include "vxbuttoncontrols.h"
#include "vxcurrentdevice.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxlayoutcondition.h"
#include "vxpropertywidget.h"

namespace {

VXDeviceConnector *currentConnector()
{
    return VXCurrentDevice::connector().data();
}

class ConnectorPageLink : public VXPageDeviceLink
{
public:
    bool isReady() const override
    {
        VXDeviceConnector *c = currentConnector();
        return c && c->command();
    }
    bool checkInterfaceChange() override
    {
        QString text;
        VXDeviceCommand *command = this->command();
        return command && command->checkInterfaceChange(&text);
    }
    int setReplyTimeout(int ms) override
    {
        VXDeviceConnector *c = currentConnector();
        return c ? c->setTimeOut7E01(ms) : -1;
    }
    int sendCommand(const QString &commandText, int timeoutMs) override
    {
        VXDeviceCommand *command = this->command();
        if (!command)
            return DataResultNak;
        // The reply value is received here and dropped; the page learns only the result code.
        QByteArray value;
        return command->sendCommand(
            DataProtocolShort, commandText, value, QByteArray(), nullptr, timeoutMs);
    }
    bool syncSettings() override
    {
        VXDeviceCommand *command = this->command();
        return command && command->syncSettingsEx(true, false);
    }

private:
    VXDeviceCommand *command() const
    {
        VXDeviceConnector *c = currentConnector();
        return c ? c->command().data() : nullptr;
    }
};

} // namespace

void setPageConnectorSource(const VXPageConnectorSource &source)
{
    // An empty source is passed on as an empty one, which clears the override and lets the
    // registered frames answer again.
    VXCurrentDevice::setOverride(
        source ? VXCurrentDevice::ConnectorSource(source) : VXCurrentDevice::ConnectorSource(),
        QStringLiteral("BCodeEdit"));
}

void installPropertyPageDeviceHooks()
{
    // Static, because setCurrent is given its address and the link has to outlive this call.
    static ConnectorPageLink link;
    VXPageDeviceLink::setCurrent(&link);
    VXPropertyWidget::setExtendHook([](const QString &controlId, VXPropertyWidget *widget) {
        layoutConditionStore()->applyExtend(controlId, widget);
    });
}
