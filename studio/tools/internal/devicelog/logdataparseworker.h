#pragma once

// Cuts the bytes of a reader's log port into log frames ("VXSCAN", 0x10 0x35, a big-endian
// 32-bit length, a UTF-8 payload of "key=value;" pairs) and decodes each into an stLogData.
// The bytes arrive in any pieces; an incomplete frame waits for the rest. A magic followed by
// other command bytes, or announcing more than 1 MiB, is passed over and the search goes on;
// bytes without a magic keep only the tail a magic could start in.

#include "logrecordblocks.h"
#include "stlogdata.h"
#include "studio_tools_global.h"

#include <QByteArray>
#include <QObject>

class STUDIO_TOOLS_TEST_EXPORT LogDataParseWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxPayload = 1024 * 1024;
    static constexpr int MaxPending = 2 * 1024 * 1024;

    explicit LogDataParseWorker(QObject *parent = nullptr);
    ~LogDataParseWorker() override;

    // Decodes every complete frame of the pending bytes and data into records.
    void parseFrames(const QByteArray &data, QList<stLogData> &records);
    int pendingSize() const { return m_pending.size(); }
    // One payload's record, at the given time text.
    static stLogData decodePayload(const char *payload, int length, const QString &time);

public slots:
    void addData(QByteArray data);

signals:
    void logDataParsed(QList<stLogData> logDataList);

private:
    QString timeText();
    // Fills level and data of record from one payload.
    static void decodeInto(const char *payload, int length, stLogData &record);

    QByteArray m_pending;
    // The size pending must reach before the frame at its front is complete; 0 when unknown.
    int m_waitingFor = 0;
    qint64 m_timeSecs = -1;
    QString m_timeText;
    // The nodes of the records this parser makes.
    LogRecordBlocks m_blocks;
};

STUDIO_TOOLS_TEST_EXPORT void registerLogDataTypes();
