#pragma once

#include "vxdevicecommandtypes.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QObject;
class VXDeviceCommandThread;
class VXDeviceConnector;

// What a piece of a device's model asks of the model itself: the connection, the command
// thread, the device's family, the model's own thread and life, and the announcements the
// model makes. The model fills it; a piece built alone gets one filled by hand.
class VXModelLink
{
public:
    virtual ~VXModelLink() = default;

    virtual QPointer<VXDeviceConnector> connector() const = 0;
    virtual VXDeviceCommandThread *commandThread() const = 0;
    // Runs fn on the model's thread (at once there, blocking from other threads); false and
    // fn not run once the model is stopping.
    virtual bool onModelThread(const std::function<void()> &fn) = 0;
    virtual bool isRfidDevice() const = 0;
    virtual bool isImmediateMode() const = 0;
    virtual bool isVision() const = 0;
    // False for an action or a command control's command of the device's family.
    virtual bool isSettingCmd(const QString &cmd) const = 0;
    // Lives as long as the pieces: a blocking exchange that returns after it is gone must
    // touch nothing of them.
    virtual QObject *life() = 0;
    // The model as jobs and configuration libraries are handed it; null without one.
    virtual VXDeviceCommandPtr handle() = 0;

    // The announcements, each one of the model's signals.
    virtual void cmdChanged(const QStringList &cmds, bool valueChanged) = 0;
    virtual void cmdValueChanged(const QVariantMap &changed, bool blockSignals) = 0;
    // Imported values that wait for a restart were recorded.
    virtual void importRebootValuesChanged(const QVariantMap &changed, bool blockSignals) = 0;
    // Imported commands the import did not send itself.
    virtual void importResultSpecialCmds(const QStringList &cmds) = 0;
    // The configuration libraries were replaced by imported ones.
    virtual void configLibsImported() = 0;
    // The pending changes became empty or not empty.
    virtual void historyChanged(bool notEmpty) = 0;
    // Code-area commands changed by an edit of the areas.
    virtual void roiAreasChanged(const QVariantMap &changed) = 0;
    // The last edit sent at once has been answered.
    virtual void editsAnswered() = 0;
};
