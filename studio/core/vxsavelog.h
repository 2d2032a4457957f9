#pragma once
#include "studio_core_log_global.h"

#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>

// The process-wide logger: one Qt message handler that stamps every line and writes it to a
// log file that rolls over by size or row count, or hands it to the TCP forwarder.
// Built with VX_LOG_NO_FORWARDER (the updater) it has no forwarder and no network slots.
class STUDIO_CORE_LOG_EXPORT VXSaveLog : public QObject
{
    Q_OBJECT
public:
    enum MsgTypeBit { Debug = 1, Info = 2, Warning = 4, Critical = 8, Fatal = 16 };
    using MsgType = int;

    static VXSaveLog *instance();
    ~VXSaveLog() override;

    // Read-only views for callers that report where lines go.
    QString path() const { return m_path; }
    QString name() const { return m_name; }
    QString currentFileName() const { return m_fileName; }
    MsgType msgType() const { return m_msgType; }
    bool isStarted() const { return m_started; }

    // Formats and writes one message; the installed handler calls it under the handler mutex.
    // Formats and writes one line without flushing it; the message handler flushes.
    void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &msg);
    // The line of a message as written, null when its type is not logged. Thread-safe.
    QString formatLine(QtMsgType type, const QMessageLogContext &context, const QString &msg);
    void flushFile();
    void append(const QString &content, bool flush);

signals:
    void send(const QString &content);

public slots:
    void start();
    void stop();
    void clear();
    void save(const QString &content);
    void setMaxRow(int maxRow);
    void setMaxSize(int maxSize);
#ifndef VX_LOG_NO_FORWARDER
    void setListenPort(int listenPort);
    void setToNet(bool toNet);
#endif
    void setUseContext(bool useContext);
    void setPath(const QString &path);
    void setName(const QString &name);
    void setMsgType(MsgType msgType);
#ifndef VX_LOG_NO_FORWARDER
    void setMsgLevel(const QString &level);
#endif

private:
    VXSaveLog();
    void openFile(const QString &fileName);
    void rollOver();
    QString timeStamp();

    bool m_started = false;
    int m_maxRow = 0;
    int m_row = 0;
    int m_maxSize = 5120;
    bool m_toNet = false;
    bool m_useContext = false;
    QFile m_file;
    qint64 m_fileSize = 0;
    qint64 m_rollSecond = -1; // the second of the last size roll-over
    QString m_path;
    QString m_name;
    QString m_fileName;
    MsgType m_msgType = 31;
    // The stamp changes once a second; only the milliseconds are formatted per line.
};

// Installed by VXSaveLog::start(); serialises every thread under one process-wide mutex.
STUDIO_CORE_LOG_TEST_EXPORT void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);
