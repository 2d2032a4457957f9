#pragma once

// Waits for a reader whose log port dropped: on its own thread it tries to open the log port
// again every reconnect interval (setting "deviceLog/reconnectMs", 500 ms) and asks for a
// restart of the reception once it is open. Clearing running ends it without a signal.

#include "studio_tools_global.h"

#include <QObject>
#include <QString>

#include <atomic>

class ConnStateCheckWorker : public QObject
{
    Q_OBJECT
public:
    ConnStateCheckWorker(const QString &deviceId, int intervalMs, QObject *parent = nullptr);
    void stop() { m_running = false; }
    bool isRunning() const { return m_running; }

public slots:
    void checkState();

signals:
    void reconnect();

private:
    const QString m_deviceId;
    const int m_intervalMs;
    std::atomic<bool> m_running { false };
};
