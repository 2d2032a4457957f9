/*
 * Declares a log forwarder reached through instance(), since its constructor is private; it
 * remembers one client at most.
 */
#pragma once
#include "studio_core_log_global.h"

#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

// Forwards log lines to the newest TCP client on the loopback interface.
class STUDIO_CORE_LOG_TEST_EXPORT VXSendLog : public QObject
{
    Q_OBJECT
public:
    static VXSendLog *instance();
    ~VXSendLog() override;

    int listenPort() const { return m_listenPort; }
    bool isListening() const;
    quint16 serverPort() const;

public slots:
    void setListenPort(int listenPort);
    void start();
    void stop();
    void send(const QString &content);

private slots:
    void newConnection();

private:
    VXSendLog();
    int m_listenPort = 6000;
    // QPointer turns null when the socket object is deleted, so no dangling pointer stays here.
    QPointer<QTcpSocket> m_client;
    QTcpServer *m_server = nullptr;
};
