#pragma once

// The one way the quick-settings page's runs send a command from their jobs.

#include "quicksettingswidget.h"
#include "vxdevicecommand.h"
#include "vxdevicequeue.h"

// One protocol-1 command with its value; true when the device acknowledged it.
inline bool quickRunSend(VXDeviceCommand *cmd, const char *command, const QByteArray &value,
                         QByteArray *answer = nullptr)
{
    QByteArray reply;
    const bool ok = cmd->queue().sendCommand(DataProtocolShort, QLatin1String(command), reply,
                        value, nullptr, QuickSettingsWidget::runTimings().commandTimeoutMs)
        == DataResultAck;
    if (answer)
        *answer = reply;
    return ok;
}
