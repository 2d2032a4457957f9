#include "rfidtoolswidget.h"

#include "vxdeviceconfigs.h"

bool RfidToolsWidget::offersDefault(const QString &cmd) const
{
    return cmd == QLatin1String("FACDEF") || cmd == QLatin1String("CUSDEF") || cmd == QLatin1String("CUSSAV");
}

VXSearchCmd::Scope RfidToolsWidget::searchScope()
{
    VXSearchCmd::Scope scope;
    // An RFID reader's hits are not filtered by the page files' hidden marks.
    scope.hiddenItems = false;
    scope.rules = &VXDeviceConfigs::instance()->family(true);
    return scope;
}

void RfidToolsWidget::prepareSearch(VXSearchCmd *search) const
{
    search->setScope(searchScope());
    search->setLocator(m_locator);
}
