#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class VXDeviceCommand;

// Saving the edits into the device's memory, restoring what the device held, and the
// changed-command stream both go out in: frames that fit the device's buffer, sent in
// order, with the edits that must come last deferred. Part of a VXDeviceCommand, whose
// edit journal it empties as the device takes the edits.
class STUDIO_DEVICE_EXPORT VXSaveSequence
{
public:
    explicit VXSaveSequence(VXDeviceCommand &model) : m_model(model) {}
    VXSaveSequence(const VXSaveSequence &) = delete;
    VXSaveSequence &operator=(const VXSaveSequence &) = delete;

    bool saveChangedCmds(QString *failText, bool quiet);
    bool saveChangedCmd(const QString &cmd, QString *failText, bool quiet);
    bool checkInterfaceChange(QString *message);
    bool formatCmdFailText(const QStringList &failed, bool save, QString *text);
    bool restoreChangedCmds(QString *failText, bool quiet);
    bool restoreChangedCmd(const QString &cmd, QString *failText, bool quiet);

    int bufferSize();
    bool buildChangedCmdStream(QVector<ChangedCmdInfo> entries, bool permanent,
                               QList<QByteArray> &frames, QVariantMap &deferred,
                               QStringList *refused = nullptr);
    bool sendChangedCmds(const QList<QByteArray> &frames, QStringList &failed, bool permanent,
                         bool syncAfter, bool quiet);

private:
    bool changedRestoreEntry(const ChangedCmdInfo &entry, ChangedCmdInfo &restore) const;
    void announceSaved(const QVariantMap &saved);

    VXDeviceCommand &m_model;
    int m_bufferSize = 0;
};
