#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QList>
#include <QMap>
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

    // Why a value of a typed setting falls outside what the device announced for it (a
    // number outside its "^" range, a text whose length is): the user's text for it, empty
    // when it fits or nothing was announced. Every edit stream leaves such a value out.
    QString rangeRefusal(const QString &cmd, const QByteArray &value);
    // Notes the reason when the value falls outside; true then.
    bool leaveOutOfRange(const QString &cmd, const QByteArray &value);
    // The reasons noted for those commands since they were last taken, in their order.
    QStringList takeLeftOut(const QStringList &cmds);

private:
    bool changedRestoreEntry(const ChangedCmdInfo &entry, ChangedCmdInfo &restore) const;
    void announceSaved(const QVariantMap &saved);

    VXDeviceCommand &m_model;
    int m_bufferSize = 0;
    QMap<QString, QString> m_leftOut;
};
