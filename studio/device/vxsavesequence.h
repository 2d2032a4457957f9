#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>

class VXComposedCommands;
class VXDevicePages;
class VXDeviceScripts;
class VXDeviceValues;
class VXEditJournal;
class VXModelLink;

// A text setting is emptied by its bare command ("#PRESTR"), the only form the command
// language has; a reader that takes the bare command as a query answers with the value it
// keeps. The settings a request emptied (actions that carry no value left out), and those
// of them the reply answered with a value of the device's own: command to that value.
STUDIO_DEVICE_EXPORT QStringList emptiedSettings(const QByteArray &frame, const VXComposedCommands *composed);
STUDIO_DEVICE_EXPORT QMap<QString, QByteArray> keptOnEmptying(const QStringList &emptied, const QByteArray &reply,
                                                            const VXComposedCommands *composed);

// Saving the edits into the device's memory, restoring what the device held, and the
// changed-command stream both go out in: frames that fit the device's buffer, sent in
// order, with the edits that must come last deferred. The edit journal is emptied as the
// device takes the edits.
class STUDIO_DEVICE_EXPORT VXSaveSequence
{
public:
    // reread reads the settings back, as a save that asks for it ends.
    VXSaveSequence(VXModelLink &link, VXDeviceValues &values, VXEditJournal &journal,
                   VXDeviceScripts &scripts, VXDevicePages &pages, std::function<bool()> reread)
        : m_link(link), m_values(values), m_journal(journal), m_scripts(scripts), m_pages(pages),
          m_reread(std::move(reread))
    {
    }
    VXSaveSequence(const VXSaveSequence &) = delete;
    VXSaveSequence &operator=(const VXSaveSequence &) = delete;

    bool saveChangedCmds(QString *failText, bool quiet);
    bool saveChangedCmd(const QString &cmd, QString *failText, bool quiet);
    bool checkInterfaceChange(QString *message);
    bool formatCmdFailText(const QStringList &failed, bool save, QString *text);
    bool restoreChangedCmds(QString *failText, bool quiet);
    bool restoreChangedCmd(const QString &cmd, QString *failText, bool quiet);
    // The user's words for texts the device would not empty ("Prefix cannot be emptied on
    // this device: it keeps "ABC"."), one line each; empty when there are none.
    static QString keptText(const QMap<QString, QByteArray> &kept, const QMap<QString, QString> &names);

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

    // Appends the kept texts of the last send to the fail text.
    void tellKept(const QVector<ChangedCmdInfo> &entries, QString *failText) const;

    VXModelLink &m_link;
    VXDeviceValues &m_values;
    VXEditJournal &m_journal;
    VXDeviceScripts &m_scripts;
    VXDevicePages &m_pages;
    std::function<bool()> m_reread;
    int m_bufferSize = 0;
    // The texts the last sendChangedCmds could not empty.
    QMap<QString, QByteArray> m_kept;
    QMap<QString, QString> m_leftOut;
};
