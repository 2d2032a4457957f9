#pragma once

// "URFAUPCTRL": the reader's adaptive power procedure. The power from the spin box starts it;
// the job polls until the reader reports the end (or a failure, or the time limit), reads the
// per-point counts and the new power, and the report opens in a dialog.

#include "rfidcommandcontrol.h"

#include "spinboxex.h"

#include <QLabel>

class STUDIO_RFID_TEST_EXPORT VXURFAUPControl : public VXRfidCommandControl
{
    Q_OBJECT
public:
    using VXRfidCommandControl::VXRfidCommandControl;
    bool init(QWidget *parent) override;

    SpinBoxEx *powerBox() const { return m_power; }
    QLabel *resultLabel() const { return m_result; }
    // The job on the command thread; pollMs between state queries, timeoutMs in all.
    static VXJobResult runProcedure(VXDeviceCommandPtr command, const QString &itemId, const QByteArray &power,
        int pollMs, int timeoutMs);
    void showResult(const VXJobResult &result);

protected slots:
    void onBtnQuery() override;

private:
    QPointer<QLabel> m_powerTitle;
    QPointer<SpinBoxEx> m_power;
    QPointer<QLabel> m_resultTitle;
    QPointer<QLabel> m_result;
};
