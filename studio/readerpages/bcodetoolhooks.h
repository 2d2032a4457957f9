#pragma once

// What the barcode frame opens of the maintenance tools, which live on a floor above it: the
// tools module fills these from its register function. An entry left unset does nothing.

#include "studio_barcode_global.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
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

STUDIO_BARCODE_EXPORT void setBCodeToolHooks(const BCodeToolHooks &hooks);
STUDIO_BARCODE_EXPORT const BCodeToolHooks &bcodeToolHooks();
