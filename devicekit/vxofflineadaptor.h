#pragma once

#include "idatastreamreadwrite.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QVector>

#include <functional>
#include <memory>

class VXOffLineCamera;

// One command of the offline store. Numeric ranges of a settings list stay ranges: a list
// such as "0-4000000000" is tested against its bounds, never expanded.
class VXDEVICEKIT_INTERNAL OffLineCommand
{
public:
    struct Range
    {
        qint64 low;
        qint64 high;
    };

    QString name;
    QString settingsList;
    QString defaultValue;
    QString currentValue;
    QString minimum;
    QString maximum;
    QMap<QString, QString> options;
    QVector<Range> ranges;
    bool optionsParsed = false;
    QString controlType;
    bool notSupported = false;
    bool queryOnly = false;
    // A query-only command the whole-store answers still name (a command of a page control).
    bool listed = false;
    // Composed="1": the value runs to the ";" of its group, "," included.
    bool composed = false;

    bool isValidValue(const QString &value);
    // Fills options and ranges from a settings-list text; true when either holds anything.
    static bool parseSettingsList(const QString &text, QMap<QString, QString> &options,
                                  QVector<Range> &ranges);
    // True when value is one of the list's keys, ranges included (canonical decimal only).
    static bool hasOption(const QMap<QString, QString> &options, const QVector<Range> &ranges,
                          const QString &value);
};

// Answers commands from a device model's configuration files, without a device.
class VXDEVICEKIT_INTERNAL VXOffLineAdaptor : public IDataStreamReadWrite
{
    Q_OBJECT
public:
    explicit VXOffLineAdaptor(QObject *parent = nullptr);
    ~VXOffLineAdaptor() override;

    bool loadConfig(const QString &configFile, const QString &offLineFile);

    // Current values of the store by command name. A keeper is handed them after every
    // request that may set values (on the connector's thread); kept values put back into a
    // freshly loaded store are what a device opened again answers.
    using Keeper = std::function<void(const QHash<QString, QString> &)>;
    void setKeeper(Keeper keeper) { m_keeper = std::move(keeper); }
    QHash<QString, QString> currentValues() const;
    void applyValues(const QHash<QString, QString> &values);

    bool write(const QByteArray &data) override;
    unsigned read_data(char *destination, int length, unsigned timeoutMs) override;
    int read_ex(QByteArray &output, int maxLength, unsigned firstTimeoutMs,
                unsigned nextTimeoutMs, unsigned *error) override;
    int read_until(QByteArray &output, unsigned firstTimeoutMs, unsigned nextTimeoutMs,
                   const char *terminator, int terminatorLength, unsigned *error) override;
    bool close() override;
    bool isOpen() override;
    bool open() override;
    bool updateFirmware(const QString &path, UpdateStatus *state, int option,
                        int *error) override;
    int clean(int timeoutMs) override;

    OffLineCommand *findCommand(const QString &name) const;
    int commandCount() const { return commands.size(); }
    QString controlTypeOf(const QString &id) const { return controlTypes.value(id); }
    bool isNotSupportedId(const QString &id) const { return notSupportedIds.contains(id); }
    bool isQueryOnlyId(const QString &id) const { return queryOnlyIds.contains(id); }

    static QByteArray makeAnswerFrame(const QString &text);
    // An RFID reader's tag report: the marker, the body's length, the body, its XOR check.
    static QByteArray makeTagReport(const QByteArray &body);
    // The tag reports of the offline file's <Tags> list, one per tag.
    const QVector<QByteArray> &tagReports() const { return m_tagReports; }
    // The demo camera a configuration's "VisionCamera" element names; null without one.
    VXOffLineCamera *camera() const { return m_camera.get(); }

private:
    void loadOffLineFile();
    void loadPageControlTypes();
    bool loadDeviceConfiguration();
    void setFixedValue(const QString &name, qint64 value, bool flag);
    void clearCommands();
    QString wholeStoreText(QString OffLineCommand::*field, bool skipDataFormatAdd) const;
    QByteArray currentValuesAnswer() const;
    QStringList splitCommands(const QByteArray &body) const;
    void answerCommands(const QStringList &requested);
    void addDataFormat(const QString &value);
    // An RFID inventory the store acknowledged: its tags' reports (and the end record of a
    // timed or stopped one) wait in the push queue until they are due.
    void queueInventory(const QString &name, const QString &value);
    void queuePush(qint64 dueMs, const QByteArray &bytes);
    QByteArray takeDuePushes();
    bool writeCameraRequest(const QByteArray &data);
    void takeCameraPushes();
    bool answerCameraFocus(const QByteArray &body);

    QString configFile;
    QString offLineFile;
    QMap<QString, QString> notSupportedIds;
    QMap<QString, QString> queryOnlyIds;
    QSet<QString> listedIds;
    QMap<QString, OffLineCommand *> commands;
    QByteArray settingsListAnswer;
    QByteArray defaultAnswer;
    QByteArray pendingAnswer;
    QString emptyDataFormats;
    int dataFormatLabelLength = 14;
    QMap<QString, QString> controlTypes;
    Keeper m_keeper;
    QVector<QByteArray> m_tagReports;
    QVector<QPair<qint64, QByteArray>> m_pushQueue;
    QElapsedTimer m_pushClock;
    bool m_asyncInventory = false;
    QString m_cameraFolder;
    std::unique_ptr<VXOffLineCamera> m_camera;
};
