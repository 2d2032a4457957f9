#include "logactsender.h"

#include "vxdatastreammaker.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicekit.h"

#include <QThreadPool>

namespace {
QThreadPool &pool()
{
    static QThreadPool *p = [] {
        auto *one = new QThreadPool;
        one->setMaxThreadCount(1);
        one->setExpiryTimeout(2000);
        return one;
    }();
    return *p;
}
} // namespace

namespace LogActSender {

void send(const QString &deviceId, bool on)
{
    VXDataStreamMaker maker(DataProtocolShort);
    maker.addCmd(QStringLiteral("LOGACT"), on ? QByteArray("1") : QByteArray("0"));
    const QByteArray frame = maker.toByteArray(false);
    // Only registered readers are asked, as the registry's own request does.
    if (!VXDeviceLogConnectManager::instance()->contains(deviceId))
        return;
    pool().start([deviceId, frame] {
        QByteArray reply;
        VXDeviceKit::Instance()->sendBinaryMessage(deviceId, frame, reply, 60000, LogPort);
    });
}

bool waitForSent(int timeoutMs)
{
    return pool().waitForDone(timeoutMs);
}

} // namespace LogActSender
