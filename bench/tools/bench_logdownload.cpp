// A 200 MiB stored device log fetched from the fake reader's log port over loopback into
// ".VXlog" files, against a bare QTcpSocket reading the same reply into one file.
#include "benchgoals.h"
#include "devicefixture.h"
#include "vxdeviceconnector.h"
#include "vxdevicelogconnect.h"
#include "vxdevicelogconnectmanager.h"
#include "vxsettings.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

constexpr qint64 kLogBytes = 200LL * 1024 * 1024;
constexpr int kHeadBytes = 21; // 02 01 "0000@LOGQRY" and eight hexadecimal digits of the total

DeviceFixture *g_device = nullptr;
QTemporaryDir *g_dir = nullptr;

void emptyFolder()
{
    QDir dir(g_dir->path());
    for (const QString &f : dir.entryList(QDir::Files))
        dir.remove(f);
}

void BM_LogDownload(benchmark::State &state)
{
    auto c = VXDeviceLogConnectManager::instance()->getConnect(g_device->deviceId());
    if (!c) {
        state.SkipWithError("no log connection");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        emptyFolder();
        c->setTimeStamp(QStringLiteral("bench"));
        c->setMode(VXDeviceLogConnect::DownloadMode);
        QEventLoop loop;
        bool ok = false;
        bool connected = false;
        auto d = QObject::connect(c.data(), &VXDeviceLogConnect::connectSucc, [&] { connected = true; });
        auto a = QObject::connect(c.data(), &VXDeviceLogConnect::finishLogUpload, [&] { ok = true; });
        auto b = QObject::connect(c.data(), &VXDeviceLogConnect::dLogUpdateFinish, &loop, &QEventLoop::quit);
        QThread *t = QThread::create([c] { c->downloadLog(); });
        t->start();
        loop.exec();
        t->wait();
        delete t;
        QObject::disconnect(a);
        QObject::disconnect(b);
        QObject::disconnect(d);
        if (!ok) {
            state.SkipWithError(!connected ? "log port not opened"
                                           : c->writeFailures() ? "log files not written" : "download failed");
            return;
        }
        bytes += kLogBytes;
    }
    state.SetBytesProcessed(bytes);
}

void BM_RawSocketRead(benchmark::State &state)
{
    const quint16 port = g_device->fake().logPort;
    qint64 bytes = 0;
    for (auto _ : state) {
        emptyFolder();
        QFile out(g_dir->filePath(QStringLiteral("raw.VXlog")));
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!out.open(QIODevice::WriteOnly) || !socket.waitForConnected(3000)) {
            state.SkipWithError("no log port");
            return;
        }
        socket.write(QByteArray("\x7e\x01" "0000@LOGQRY;\x03", 15));
        qint64 got = 0;
        qint64 total = -1;
        QByteArray head;
        while (total < 0 || got < total) {
            if (!socket.waitForReadyRead(5000))
                break;
            QByteArray chunk = socket.readAll();
            if (total < 0) {
                head += chunk;
                if (head.size() < kHeadBytes)
                    continue;
                total = head.mid(13, 8).toLongLong(nullptr, 16);
                chunk = head;
                got = 0;
            }
            got += chunk.size();
            out.write(chunk.constData() + (got == chunk.size() ? kHeadBytes : 0),
                      chunk.size() - (got == chunk.size() ? kHeadBytes : 0));
        }
        if (got < total) {
            state.SkipWithError("short reply");
            return;
        }
        bytes += kLogBytes;
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(BM_LogDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RawSocketRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    DeviceFixture::prepareEnvironment();
    QTemporaryDir dir;
    g_dir = &dir;
    DeviceFixture device;
    if (!device.connect(DeviceFixture::Tcp)
        || !VXDeviceLogConnectManager::instance()->addDevice(device.deviceId(), device.connector()->deviceInfoMap()))
        return 1;
    if (device.fake().query("logqry-size " + QByteArray::number(kLogBytes) + " 7", "LOGQRY").isEmpty())
        return 1;
    g_device = &device;
    VXSettings::instance()->setValue(QStringLiteral("dir"), dir.path(), QStringLiteral("logUpdate"));
    const int code = vxbench::run(argc, argv, {{"BM_LogDownload", "BM_RawSocketRead", vxbench::Time, 2}});
    g_device = nullptr;
    VXDeviceLogConnectManager::instance()->clear();
    return code;
}
