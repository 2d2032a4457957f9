#pragma once

// The tools bar as an RFID reader has it: no device log and no setting-code sheet, the three
// default commands whatever its table lists (it lists none) and none of the increments, and a
// command search over the RFID rules that shows its hits on the settings page it belongs to.

#include "bcodetoolswidget.h"
#include "studio_rfid_global.h"
#include "vxsearchcmd.h"

class STUDIO_RFID_TEST_EXPORT RfidToolsWidget : public BCodeToolsWidget
{
    Q_OBJECT
public:
    using BCodeToolsWidget::BCodeToolsWidget;

    // Where a double-clicked search hit is shown.
    void setSearchLocator(const VXSearchCmd::Locator &locator) { m_locator = locator; }
    // The search as this bar opens it (the tests place a popup of their own).
    static VXSearchCmd::Scope searchScope();

protected:
    bool offersDeviceLog() const override { return false; }
    bool offersDefault(const QString &cmd) const override;
    bool offersSettingCodes() const override { return false; }
    void prepareSearch(VXSearchCmd *search) const override;

private:
    VXSearchCmd::Locator m_locator;
};
