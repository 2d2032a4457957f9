/*
 * Runs one HTTP request at a time, either a JSON post whose answer is gathered in memory or a
 * download streamed to disk, and reports through callbacks. Both entry points fill the shared
 * Private, connect handlers to the reply and return; the event loop then drives progress, data and
 * finish. A download is written under a temporary name ending in kDownloadSuffix and renamed only
 * once it is whole. A call made while a request runs is answered with AlreadyRequesting and leaves
 * that request alone. Arguments that fail a check are answered through the callback before the
 * call returns.
 */
#include "vxhttprequest.h"

#include "vxfilewrite.h"

#include "corelogging.h"
#include "vxappglobals.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <cmath>

// State of the current request. post() sets result and download() sets finished, each clearing the
// other, so a callback from an earlier request of the other sort cannot fire.
struct VXHttpRequest::Private {
    QNetworkAccessManager manager;
    QUrl url;
    QFileInfo fileInfo;
    std::unique_ptr<QFile> file;
    bool requesting = false;
    // Turns null when the reply is destroyed, which is why the handlers test it before use.
    QPointer<QNetworkReply> reply;
    QMetaObject::Connection progressConnection;
    QMetaObject::Connection dataConnection;
    QMetaObject::Connection finishConnection;
    FinishCallback finished;
    ResultCallback result;
    ProgressCallback progress;
    QString folder;
    QString fileName;
    QString lastFilePath;
    // The download's file could not be written whole: the file and why.
    QString writeError;
    QByteArray response;
    QByteArray body;
    qint64 expectedSize = 0;
    int timeoutMs = 30000;

    void disconnectAll()
    {
        QObject::disconnect(progressConnection);
        QObject::disconnect(dataConnection);
        QObject::disconnect(finishConnection);
    }
    // Percentage of the server's total, passed on from a total of 1000 bytes up. An unknown total
    // arrives as -1 and is dropped by the same test. 512 of 2048 bytes gives 25.
    void report(qint64 received, qint64 total)
    {
        if (progress && total >= 1000)
            progress(int(std::round(double(received) * 100.0 / double(total))));
    }
    // Ends a download. The flag drops before the callback, so isRequesting() is already false
    // inside it. Only NoError comes with a path.
    void finish(ErrorCode code)
    {
        requesting = false;
        if (finished) {
            lastFilePath = code == NoError ? fileInfo.absoluteFilePath() : QString();
            finished(code, lastFilePath);
        }
    }
    // Deletes the file under the name the QFile holds at that moment; does nothing once file has
    // been reset.
    void dropFile()
    {
        if (file) {
            file->close();
            file->remove();
            file.reset();
        }
    }
};

namespace {
// A value without a key in the enum gives empty text.
QString errorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// A download may only name a file inside its folder.
bool isPlainFileName(const QString &name)
{
    // The backslash counts as a separator on every platform here. An empty name, "." and ".." are
    // refused because they would mean the folder itself or its parent.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0));
}
} // namespace

VXHttpRequest::VXHttpRequest(QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    // With auto-delete off, the code below calls deleteLater() on a reply when it is done. One
    // still running at destruction is freed with the manager, its parent.
    d->manager.setAutoDeleteReplies(false);
}

VXHttpRequest::~VXHttpRequest()
{
    // Has to come before abort(), which emits finished() at once and would run the finish handler
    // during destruction.
    d->disconnectAll();
    d->finished = nullptr;
    d->result = nullptr;
    d->progress = nullptr;
    if (d->reply)
        d->reply->abort();
    // Closes the file but leaves a partial download on disk; the next download to the same name
    // removes it.
    d->file.reset();
}

bool VXHttpRequest::isRequesting() const { return d->requesting; }

void VXHttpRequest::post(const QUrl &url, const QByteArray &body, const ResultCallback &result,
                         const ProgressCallback &progress, int timeoutMs)
{
    if (d->requesting) {
        if (result)
            result(AlreadyRequesting, QByteArray());
        return;
    }
    d->url = url;
    d->body = body;
    d->folder.clear();
    d->finished = nullptr;
    d->result = result;
    d->progress = progress;
    d->timeoutMs = timeoutMs;
    d->reply = nullptr;

    d->requesting = true;
    d->response.clear();
    if (url.isEmpty() || !url.isValid()) {
        d->requesting = false;
        if (d->result)
            d->result(UrlIsInvalid, d->response);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Limits the time without any transfer, not the whole duration. When it expires the reply
    // finishes with an error, reported below as NetworkError.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = d->manager.post(request, body);
    d->reply = reply;
    // An error known already is answered here, before the handlers are connected, so the result
    // cannot come twice.
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcCore) << "VXHttpRequest, reply error!" << errorName(reply->error());
        d->requesting = false;
        reply->deleteLater();
        if (d->result)
            d->result(NetworkError, d->response);
        return;
    }
    if (d->progress) {
        d->progress(0);
        d->progressConnection = connect(reply, &QNetworkReply::downloadProgress, this,
                                        [this](qint64 received, qint64 total) {
                                            d->report(received, total);
                                        });
    }
    d->dataConnection = connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (d->reply)
            d->response += d->reply->readAll();
    });
    d->finishConnection = connect(reply, &QNetworkReply::finished, this, [this] {
        // Progress reaches 100 after a failure too; only the code tells the outcome.
        if (d->progress)
            d->progress(100);
        d->disconnectAll();
        ErrorCode code = NoError;
        if (!d->reply || d->reply->error() != QNetworkReply::NoError)
            code = NetworkError;
        if (d->reply) {
            // Takes the bytes left since the last readyRead. After a failure the callback still
            // gets what had arrived.
            d->response += d->reply->readAll();
            d->reply->deleteLater();
        }
        d->requesting = false;
        if (d->result)
            d->result(code, d->response);
    });
}

void VXHttpRequest::download(const QUrl &url, const QString &folder, const FinishCallback &finished,
                             const ProgressCallback &progress, const QString &fileName,
                             qint64 expectedSize, int timeoutMs)
{
    if (d->requesting) {
        if (finished)
            finished(AlreadyRequesting, QString());
        return;
    }
    d->url = url;
    d->folder = folder;
    d->writeError.clear();
    d->finished = finished;
    d->progress = progress;
    d->fileName = fileName;
    d->expectedSize = expectedSize;
    d->timeoutMs = timeoutMs;
    d->result = nullptr;
    d->reply = nullptr;

    d->requesting = true;
    if (url.isEmpty() || !url.isValid())
        return d->finish(UrlIsInvalid);
    if (folder.isEmpty())
        return d->finish(LocalDirIsInvalid);
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return d->finish(CannotCreateLocalDir);
    // Without a given name the last part of the URL's path is used. A URL ending in "/" yields an
    // empty name and ends as NotAllowedToWriteFile.
    const QString name =
        fileName.isEmpty() ? url.fileName(QUrl::FullyDecoded) : fileName;
    // A name from the caller or the server must not leave the folder.
    if (!isPlainFileName(name))
        return d->finish(NotAllowedToWriteFile);
    const QString finalPath = dir.absolutePath() + QLatin1Char('/') + name;
    const QString tempPath = finalPath + kDownloadSuffix;
    // Both names must be free: NewOnly below refuses an existing file, and QFile::rename() does
    // not overwrite one. A download that fails later therefore leaves no earlier copy at the final
    // path.
    if ((QFileInfo::exists(tempPath) && !QFile::remove(tempPath))
        || (QFileInfo::exists(finalPath) && !QFile::remove(finalPath)))
        return d->finish(CannotRemoveFile);
    d->fileInfo.setFile(tempPath);
    d->file = std::make_unique<QFile>(tempPath);
    if (!d->file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        d->file.reset();
        return d->finish(NotAllowedToWriteFile);
    }

    QNetworkRequest request(url);
    // Redirects are followed only within the same scheme, host and port; another target ends the
    // request with an error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = d->manager.get(request);
    d->reply = reply;
    if (d->progress) {
        d->progress(0);
        d->progressConnection = connect(reply, &QNetworkReply::downloadProgress, this,
                                        [this](qint64 received, qint64 total) {
                                            // Without a usable total from the server the caller's
                                            // expectedSize stands in: 3000 bytes of an expected
                                            // 12000 gives 25. The value passes 100 when more than
                                            // expected arrives.
                                            if (total >= received)
                                                d->report(received, total);
                                            else if (d->expectedSize >= 1000 && d->progress)
                                                d->progress(int(std::round(
                                                    double(received) * 100.0 / d->expectedSize)));
                                        });
    }
    d->dataConnection = connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (!d->reply || !d->file || !d->writeError.isEmpty())
            return;
        // A volume that fills stops the download: nothing half written is handed on.
        d->writeError = VXFileWrite::write(*d->file, d->reply->readAll());
        // abort() emits finished() from inside this call, so the finish handler below has already
        // dropped the file when it returns.
        if (!d->writeError.isEmpty())
            d->reply->abort();
    });
    d->finishConnection = connect(reply, &QNetworkReply::finished, this, [this] {
        if (d->progress)
            d->progress(100);
        d->disconnectAll();
        if (!d->reply)
            return d->finish(NetworkError);
        // deleteLater() only queues the deletion, so the reply stays readable until this handler
        // ends.
        QNetworkReply *done = d->reply;
        done->deleteLater();
        // The remaining bytes go out before the file is flushed and closed; each step is skipped
        // once a write has failed, which keeps the first error text.
        if (d->file && d->writeError.isEmpty())
            d->writeError = VXFileWrite::write(*d->file, done->readAll());
        if (d->file && d->writeError.isEmpty())
            d->writeError = VXFileWrite::finish(*d->file);
        // Tested before the reply's own error, because the abort after a failed write sets one as
        // well and would be reported as NetworkError.
        if (!d->writeError.isEmpty()) {
            qCWarning(lcCore).noquote() << "download not written:" << d->writeError;
            d->dropFile();
            return d->finish(NotAllowedToWriteFile);
        }
        if (done->error() != QNetworkReply::NoError) {
            qCDebug(lcCore) << "handleFileReply:" << errorName(done->error());
            d->dropFile();
            return d->finish(NetworkError);
        }
        if (!d->file || !d->file->exists()) {
            d->dropFile();
            return d->finish(FileDoesNotExistOrIsCorrupted);
        }
        const QString temp = d->fileInfo.absoluteFilePath();
        if (!temp.endsWith(kDownloadSuffix)) {
            d->dropFile();
            return d->finish(FileDoesNotEndWithSuffix);
        }
        const QString finalPath = temp.left(temp.size() - kDownloadSuffix.size());
        // finish() reports the path in fileInfo, so it changes to the final one here. After a
        // failed rename dropFile() still removes the temporary file, as it goes by the QFile's own
        // name.
        d->fileInfo.setFile(finalPath);
        if (!d->file->rename(finalPath)) {
            d->dropFile();
            return d->finish(CannotRenameFile);
        }
        d->file.reset();
        d->finish(NoError);
    });
}

// Stays set until the next download is accepted; post() does not clear it.
QString VXHttpRequest::writeError() const
{
    return d->writeError;
}

bool VXHttpRequest::checkFileMd5(const QString &path, const QString &expected, bool removeOnMismatch)
{
    // Empty arguments give false and remove nothing, whatever removeOnMismatch says.
    if (path.isEmpty() || expected.isEmpty())
        return false;
    bool ok = false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Md5);
        // toHex() yields lower case, so the expected digest is lowered to match in either case.
        if (hash.addData(&file))
            ok = QString::fromLatin1(hash.result().toHex()) == expected.toLower();
        file.close();
    }
    // A file that could not be opened or read to its end counts as a mismatch and is removed too.
    // It is closed by now, which Windows requires for the removal.
    if (!ok && removeOnMismatch)
        QFile::remove(path);
    return ok;
}
