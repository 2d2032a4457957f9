#include "vxdevicelogconnect.h"

#include "toolslogging.h"
#include "vxconfig.h"
#include "vxdevicekit.h"
#include "vxfilewrite.h"
#include "vxsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

VXDeviceLogConnect::VXDeviceLogConnect(const QString &deviceId, QObject *parent)
    : QObject(parent)
    , m_deviceId(deviceId)
{
}

void VXDeviceLogConnect::setDeviceInfo(const VXDeviceInfoMap &info)
{
    QMutexLocker lock(&m_infoLock);
    m_info = info;
}

VXDeviceInfoMap VXDeviceLogConnect::deviceInfo() const
{
    QMutexLocker lock(&m_infoLock);
    return m_info;
}

void VXDeviceLogConnect::setTimeStamp(const QString &stamp)
{
    m_timeStamp = stamp;
}

bool VXDeviceLogConnect::tryAcquire()
{
    return !m_busy.exchange(true);
}

void VXDeviceLogConnect::release()
{
    m_busy = false;
}

bool VXDeviceLogConnect::isConnected() const
{
    return VXDeviceKit::Instance()->isConnected(m_deviceId);
}

void VXDeviceLogConnect::startLogRecv()
{
    VXDeviceKit::Instance()->logRecv(m_deviceId);
}

void VXDeviceLogConnect::stopLogRecv()
{
    VXDeviceKit::Instance()->stopLogRecv(m_deviceId);
}

void VXDeviceLogConnect::beginFiles(const QString &folder)
{
    QString dir = QDir::cleanPath(folder);
    // Names come from the device's discovery answer: each part is made a safe name, so the
    // files stay inside the chosen folder.
    const VXDeviceInfoMap info = deviceInfo();
    const QString name = VXConfig::safeFolderName(info.value(QStringLiteral("Product Name"))) + QLatin1Char('_')
        + VXConfig::safeFolderName(info.value(QStringLiteral("Serial Number"))) + QLatin1Char('_')
        + VXConfig::safeFolderName(m_timeStamp) + QLatin1Char('_');
    m_stem = dir + QLatin1Char('/') + name;
    m_fileNumber = 0;
    m_bytesInFile = 0;
    m_writeFailures = 0;
    m_writeError.clear();
}

void VXDeviceLogConnect::downloadLog()
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    if (!kit->connectToDevice(m_deviceId, ConnectTcp, true, LogPort)) {
        emit connectFail();
        emit dLogUpdateFinish();
        return;
    }
    m_connected = true;
    emit connectSucc();
    const QString folder = VXSettings::instance()
                               ->value(QStringLiteral("dir"), QStringLiteral("logUpdate"),
                                       QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                               .toString();
    beginFiles(folder);
    const bool ok = kit->logQuery(m_deviceId);
    if (kit->disconnectFromDeviceEx(m_deviceId, LogPort))
        m_connected = false;
    // The pieces were queued to this object's thread before the query returned: this step
    // runs after every one of them was written, so it sees their write failures.
    QMetaObject::invokeMethod(
        this,
        [this, ok] {
            if (ok && m_writeFailures == 0)
                emit finishLogUpload();
            else
                emit logUploadFail();
            emit dLogUpdateFinish();
        },
        Qt::QueuedConnection);
}

QString VXDeviceLogConnect::appendToFile(int number, const char *data, qint64 size)
{
    // Checked through the close: a full volume takes the piece into the buffer and refuses
    // it only there.
    return VXFileWrite::writeFile(m_stem + QString::number(number) + QStringLiteral(".VXlog"),
                                  QByteArray::fromRawData(data, int(size)), true);
}

void VXDeviceLogConnect::logDataReceivedSlot(QByteArray data)
{
    const char *p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        if (m_bytesInFile >= FileLimit) {
            ++m_fileNumber;
            m_bytesInFile = 0;
        }
        const qint64 chunk = qMin(left, FileLimit - m_bytesInFile);
        // After a failed piece nothing more is written: a file with a gap is no log.
        const QString error = m_writeError.isEmpty() ? appendToFile(m_fileNumber, p, chunk) : m_writeError;
        if (error.isEmpty()) {
            m_bytesInFile += chunk;
        } else {
            if (m_writeFailures++ == 0) {
                m_writeError = error;
                qCWarning(lcTools).noquote() << "the device log could not be written:" << error;
            }
        }
        p += chunk;
        left -= chunk;
    }
}
