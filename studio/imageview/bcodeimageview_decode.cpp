// Local image decoding: files from the image widget's menu, one at a time, converted to the
// reader's raw pixels, shown and filed on the wall, decoded by the reader on a worker thread.
#include "bcodeimageview_p.h"

#include "bcodeimagewall.h"
#include "bcodeimagewidget.h"
#include "localimagedecode.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsplit.h"
#include "vxtr.h"

#include <QBuffer>
#include <QDebug>
#include <QPixmap>
#include <QThread>

using VXText::tr_;

namespace {
// Decodes one raw image through the kit by device id: the worker never touches GUI objects.
class DecodeWorker : public QObject
{
    Q_OBJECT
public:
    // The three values are copied in, so the job on the other thread needs nothing from the view
    // once it has started.
    DecodeWorker(const QString &deviceId, const QByteArray &raw, QSize size)
        : m_deviceId(deviceId), m_raw(raw), m_size(size)
    {
    }

signals:
    void decodeResult(bool decodeRes, QByteArray decodeData, int decodeTime);

public slots:
    // Runs on the worker's own thread. Without a device id the kit is not asked and ok stays
    // false, yet the signal goes out all the same: the view waits for it to close its notice and
    // take the next file.
    void doDecode()
    {
        QByteArray result;
        int time = 0;
        bool ok = false;
        if (!m_deviceId.isEmpty())
            ok = VXDeviceKit::Instance()->decodeImage(m_deviceId, m_raw, m_size.width(), m_size.height(), result,
                                                      &time);
        emit decodeResult(ok, result, time);
    }

private:
    QString m_deviceId;
    QByteArray m_raw;
    QSize m_size;
};
} // namespace

void BCodeImageViewPrivate::decodeStart(const QStringList &imageFileList)
{
    decodeFiles = imageFileList;
    decodeIndex = 0;
    decodeImage();
}

// A run is a chain, not a loop: each file's outcome raises decodeIndex and calls this method
// again. With three files the index goes 0, 1, 2, and the call with 3 returns at the range test,
// which ends the run; an empty list ends there at once.
void BCodeImageViewPrivate::decodeImage()
{
    if (decodeIndex < 0 || decodeIndex >= decodeFiles.size())
        return;
    const QString file = decodeFiles.at(decodeIndex);
    QSize deviceSize;
    QString deviceId;
    if (deviceCommand) {
        if (deviceCommand->values().isCmdSupported(QStringLiteral("IMGGWH"))) {
            const VXSplit split(
                deviceCommand->values().getOriginalValueString(QStringLiteral("IMGGWH")), false);
            int w = 0, h = 0;
            split.toInt(QStringLiteral("W"), w);
            split.toInt(QStringLiteral("H"), h);
            deviceSize = QSize(w, h);
        }
        if (QPointer<VXDeviceConnector> c = deviceCommand->connector())
            deviceId = c->deviceId();
    }
    QSize size;
    QImage shown;
    // A device without the IMGGWH command gives no size to convert to, so raw stays empty and the
    // file is reported below as not decoded.
    const QByteArray raw
        = deviceCommand && deviceCommand->values().isCmdSupported(QStringLiteral("IMGGWH"))
        ? localimage::convertFile(file, deviceSize, imageFormat(), size, &shown)
        : QByteArray();
    auto next = [this] {
        ++decodeIndex;
        decodeImage();
    };
    if (raw.isEmpty() || deviceId.isEmpty()) {
        // Nothing the decoder could read (not a bitmap, too large, no device): no decoder call.
        emit decodeResult(file, false, QByteArray(), 0);
        // Queued rather than called: a long list of unreadable files would otherwise nest one
        // decodeImage() call inside another for every file.
        QMetaObject::invokeMethod(this, next, Qt::QueuedConnection);
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(shown);
    showImageEx(pixmap, QByteArray(), file.toUtf8());
    if (size == shown.size() && imageWidget())
        imageWidget()->clearROIs();
    if (wall) {
        QByteArray bmp;
        QBuffer buffer(&bmp);
        if (buffer.open(QIODevice::WriteOnly))
            shown.save(&buffer, "BMP");
        wall->appendImage(pixmap, QStringLiteral("2"), bmp, QByteArray(), QByteArray());
        // The text goes to the wall's first entry, so the image must be appended before it is set.
        wall->setNewestFileText(file);
    }
    VXNotifier::showWaitting(
        tr_("#IDS_LoadImage_ing"), QString());
    // The end runs in steps: the result asks for the worker's deletion, its destroyed signal quits
    // the thread, and finished deletes the thread object. The worker has no parent, as
    // moveToThread() demands.
    auto *thread = new QThread;
    auto *worker = new DecodeWorker(deviceId, raw, size);
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &DecodeWorker::doDecode);
    // With this view as context the lambda runs on the view's thread. next() comes last, so the
    // following file starts after this result was reported.
    connect(worker, &DecodeWorker::decodeResult, this,
        [this, worker, file, next](bool ok, QByteArray data, int time) {
            VXNotifier::closeWaitting();
            emit decodeResult(file, ok, data, time);
            worker->deleteLater();
            next();
        });
    connect(worker, &QObject::destroyed, thread, &QThread::quit);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

#include "bcodeimageview_decode.moc"
