#pragma once

// The fake network readers of tests/peers for the dialog tests, on a loopback UDP port of
// their own that this process's discovery is pointed at (VX_DISCOVERY_PORT): one scripted
// device, the requests it saw and the answers it sent; and the toasts a dialog showed.

#include "../common/coretest.h"
#include "toastlabel.h"
#include "vxi18nutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace mwtest {

inline bool toastShown(QWidget *over, const char *key)
{
    const QString text = VXI18nUtil::translate(QLatin1String(key));
    for (ToastLabel *t : over->findChildren<ToastLabel *>())
        if (t->text() == text)
            return true;
    return false;
}

class FakeUdpReader
{
public:
    bool start(const QJsonObject &device)
    {
        coretest::writeFile(m_dir.path() + "/scenario.json",
                            QJsonDocument(QJsonObject{{"devices", QJsonArray{device}}}).toJson());
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start("python3", {VX_SOURCE_DIR "/tests/peers/fakedevice_udp.py", "--scenario",
                                 m_dir.path() + "/scenario.json", "--port", "0"});
        // A ceiling, not a wait: an interpreter on a loaded machine can take seconds.
        while (m_proc.waitForReadyRead(20000))
            while (m_proc.canReadLine()) {
                const QByteArray line = m_proc.readLine().trimmed();
                if (!line.startsWith("READY"))
                    continue;
                const quint16 port = line.mid(line.lastIndexOf(':') + 1).toUShort();
                if (port == 0)
                    return false;
                qputenv("VX_DISCOVERY_PORT", QByteArray::number(port));
                return true;
            }
        return false;
    }
    // The pairs of the last request with this command ("1060" alias, "1010" network).
    QJsonObject request(const QString &cmd)
    {
        readEvents();
        return m_requests.value(cmd);
    }
    bool answered(const QString &cmd)
    {
        readEvents();
        return m_answers.contains(cmd);
    }
    // The commands of the answers sent so far, in order.
    QStringList answers()
    {
        readEvents();
        return m_answers;
    }
    ~FakeUdpReader()
    {
        if (m_proc.state() == QProcess::NotRunning)
            return;
        m_proc.write("quit\n");
        if (!m_proc.waitForFinished(2000))
            m_proc.kill();
        m_proc.waitForFinished(1000);
    }

private:
    void readEvents()
    {
        while (m_proc.canReadLine() || m_proc.waitForReadyRead(50)) {
            while (m_proc.canReadLine()) {
                const QJsonObject e = QJsonDocument::fromJson(m_proc.readLine()).object();
                if (e.value("event") == "request")
                    m_requests.insert(e.value("cmd").toString(), e.value("pairs").toObject());
                if (e.value("event") == "answer")
                    m_answers << e.value("cmd").toString();
            }
        }
    }

    QTemporaryDir m_dir;
    QProcess m_proc;
    QMap<QString, QJsonObject> m_requests;
    QStringList m_answers;
};

} // namespace mwtest
