#pragma once

// What a reader's frame and tools bar open of the maintenance tools, which live on a floor above
// them: the tools module fills these from its register function. An entry left unset does nothing.

#include "studio_readerpages_global.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class VXDeviceCommand;
class VXDeviceContext;

struct BCodeToolHooks
{
    // The device's log connection, kept open while the frame shows the device.
    std::function<void(const QString &deviceId)> connectLog;
    std::function<bool(const QString &deviceId)> isLogConnected;
    std::function<void(const QString &deviceId)> disconnectLog;
    // Shows the live log of the device, offering these levels; the dialog deletes itself when
    // it closes and ends its reception then.
    std::function<QDialog *(const QString &deviceId, const QStringList &levels)> showDeviceLog;
    // Runs the setting-code sheet of these (command, value) pairs modally.
    std::function<void(const QString &productName, const QList<QPair<QString, QString>> &commands)>
        showSettingCodes;
    std::function<void()> showReaderSelection;
    std::function<void(VXDeviceContext *context)> showDataSync;
};

STUDIO_READERPAGES_EXPORT void setBCodeToolHooks(const BCodeToolHooks &hooks);
STUDIO_READERPAGES_EXPORT const BCodeToolHooks &bcodeToolHooks();

// The setting-code sheet of the device's changed commands (a script in the pieces it is sent
// in), for the product named; nothing without the tool.
STUDIO_READERPAGES_EXPORT void openSettingCodes(VXDeviceCommand *command, const QString &productName);
