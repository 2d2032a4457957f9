#pragma once

// Starts tests/peers/fakereader.py as the device and talks to its control channel.

#include "peerprocess.h"
#include "sampledata.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

struct FakeRx
{
    int kind = 0;
    QStringList commands;
    int length = 0;
    qint64 monotonicNs = 0;
};

class FakeReader : public PeerProcess
{
public:
    static QString sampleTable()
    {
        return kSamples + QStringLiteral("offline/VXSample.xml");
    }

    // Extra arguments after the table; false when the fake did not report READY.
    bool start(const QStringList &extra = {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"),
                                           QStringLiteral("--log-port"), QStringLiteral("0")},
               const QString &table = sampleTable())
    {
        QStringList args{QStringLiteral("--table"), table};
        args += extra;
        const QString ready = QString::fromUtf8(startPeer(
            QStringLiteral(VX_SOURCE_DIR "/tests/peers/fakereader.py"), args));
        if (ready.isEmpty())
            return false;
        const QStringList words = ready.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 1; i + 1 < words.size(); i += 2) {
            if (words[i] == QLatin1String("tcp"))
                tcpPort = quint16(words[i + 1].section(QLatin1Char(':'), -1).toUInt());
            else if (words[i] == QLatin1String("log"))
                logPort = quint16(words[i + 1].section(QLatin1Char(':'), -1).toUInt());
        }
        return true;
    }

    // The next request the fake received (waits up to timeoutMs).
    bool nextRx(FakeRx &rx, int timeoutMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (m_rx.isEmpty() && t.elapsed() < timeoutMs) {
            if (readLine(timeoutMs - int(t.elapsed())).isNull())
                break;
        }
        if (m_rx.isEmpty())
            return false;
        rx = m_rx.takeFirst();
        return true;
    }

    // Collects the requests that arrive within ms.
    QList<FakeRx> rxFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            readLine(ms - int(t.elapsed()));
        QList<FakeRx> all = m_rx;
        m_rx.clear();
        return all;
    }

    // Everything the fake took so far: the answer to a control line comes after the lines of
    // every request it took before, however late the pipe is read on a loaded machine.
    QList<FakeRx> rxSoFar()
    {
        control("clients");
        QList<FakeRx> all = m_rx;
        m_rx.clear();
        return all;
    }

    // Also lets a request already on its way arrive first.
    void clearRx()
    {
        rxFor(50);
        rxSoFar();
    }

    quint16 tcpPort = 0;
    quint16 logPort = 0;

private:
    // Keeps the requests the fake reports ("RX kind commands length monotonic-ns").
    void take(const QByteArray &line) override
    {
        if (!line.startsWith("RX "))
            return;
        const QStringList w = QString::fromUtf8(line).split(QLatin1Char(' '));
        FakeRx rx;
        rx.kind = w.value(1).toInt();
        rx.commands = w.value(2).split(QLatin1Char(','));
        rx.length = w.value(3).toInt();
        rx.monotonicNs = w.value(4).toLongLong();
        m_rx.append(rx);
    }

    QList<FakeRx> m_rx;
};
