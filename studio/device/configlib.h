#pragma once

#include "studio_device_global.h"

#include "vxdatastreamparser.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class VXDeviceCommand;
struct ChangedCmdInfo;

// One configuration library of a reader: a named set of command values, one block of
// the "MPCADD" value.
class STUDIO_DEVICE_EXPORT ConfigLib : public QObject
{
    Q_OBJECT
public:
    static constexpr int HeaderSize = 48;
    static constexpr int NameSize = 32;

    explicit ConfigLib(QPointer<VXDeviceCommand> owner, QObject *parent = nullptr);

    bool parseBlock(const QByteArray &block);
    QByteArray toBlock(bool *ok = nullptr);
    QString blockText() { return QString::fromLatin1(toBlock()); }

    int id() const { return m_id; }
    QString name() const { return m_name; }
    int retryCount() const { return m_retry; }
    bool isEnabled() const { return m_enabled != 0; }
    bool hasImageGroup() const { return m_hasImageGroup; }
    int imageGroupNo() const { return m_imageGroup; }
    bool hasTask() const { return m_hasTask; }
    int taskNo() const { return m_task; }

    bool getValue(const QString &key, QVariant &result) const;
    bool getLoadedValue(const QString &key, QVariant &result) const;
    QVariant getLoadedValue(const QString &key) const;
    bool hasKey(const QString &key) const;
    bool setValue(const QString &key, const QVariant &value, bool record = false);
    bool setValues(const QMap<QString, QVariant> &values, bool record);
    bool takeEdit(const QString &key, ChangedCmdInfo &entry);
    bool makeHistoryEntry(ChangedCmdInfo &entry);
    bool recordChanges(const QVector<ChangedCmdInfo> &entries);
    bool assignFrom(ConfigLib *other, bool full);
    bool copyImageParams(ConfigLib *other);
    bool applyToDevice();
    bool differsFrom(const QString &text);
    bool isModified();
    bool isImageParam(const QString &cmd) const;
    QList<QPair<QString, QByteArray>> subTagDatas() const;

signals:
    void configChanged(int id, QString cmd, QString value);

private:
    bool setHeaderField(const QString &key, const QVariant &value, bool &handled);

    int m_id = -1;
    int m_retry = 0;
    int m_enabled = 0;
    QString m_name;
    bool m_hasImageGroup = false;
    int m_imageGroup = 0;
    bool m_hasTask = false;
    int m_task = 1;
    const QString m_keyEnable = QStringLiteral("_Enable");
    const QString m_keyName = QStringLiteral("_Name");
    const QString m_keyRetry = QStringLiteral("_RetryCount");
    const QString m_keyImageGroup = QStringLiteral("_ImageGroupNo");
    const QString m_keyTask = QStringLiteral("_TaskNo");
    const QStringList m_imageParamCmds{QStringLiteral("ILLPOS"), QStringLiteral("FOCPOS"),
                                       QStringLiteral("EXPFGN"), QStringLiteral("EXPFET"),
                                       QStringLiteral("IPPGAM"), QStringLiteral("IPPDEN"),
                                       QStringLiteral("IPPEDC")};
    VXDataStreamParser m_current;
    VXDataStreamParser m_loaded;
    QPointer<VXDeviceCommand> m_owner;
    QByteArray m_loadedBlock;
    QByteArray m_currentBlock;
};
