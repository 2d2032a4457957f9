#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class VXDeviceCommand;
struct ChangedCmdInfo;

// One configuration library of a reader: a named set of command values in one block of
// the "MPCADD" value.
class ConfigLib : public QObject
{
    Q_OBJECT
public:
    explicit ConfigLib(VXDeviceCommand *model, QObject *parent = nullptr);

    bool parseBlock(const QByteArray &block);
    QString blockText() const;
    int id() const { return m_id; }
    QString name() const { return m_name; }
    bool isEnabled() const;
    bool hasKey(const QString &cmd) const;
    bool getValue(const QString &cmd, QVariant &value) const;
    QVariant getLoadedValue(const QString &cmd) const;
    bool setValue(const QString &cmd, const QVariant &value);
    bool differsFromDevice() const;
    bool makeMpcaddEntry(ChangedCmdInfo &entry) const;

signals:
    void configChanged();

private:
    QPointer<VXDeviceCommand> m_model;
    int m_id = 0;
    QString m_name;
};
