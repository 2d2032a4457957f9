/*
 * Packs the dataset files into one zip, uploads it in chunks and has the server merge them.
 * doUpload() packs and hashes on a worker thread; the digest comes back to sendArchive(), which
 * sends either a single request or several chunks side by side. partFinished() then starts the
 * following chunks and calls mergeFile() once all have succeeded. The chunk states are touched
 * only in the object's own thread and need no lock. Errors end in fail(), success in mergeFile().
 */
#include "fileupload.h"

#include "filepartupload.h"
#include "traininghttp.h"
#include "traininglogging.h"
#include "trainingreply.h"
#include "trainprojectinfo.h"
#include "vxsettings.h"
#include "vxzip.h"

#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrlQuery>

FileUpload::FileUpload(const QStringList &files, QObject *parent)
    : QObject(parent)
    , m_fileList(files)
    , m_url(TrainingHttp::baseUrl() + QStringLiteral("/file/upload/dataset"))
    , m_http(new TrainingHttp(this))
{
    bool ok = false;
    const qint64 part = VXSettings::instance()
        ->value(QStringLiteral("uploadPartBytes"), QStringLiteral("training"), UPLOAD_FILE_PART_SIZE)
        .toLongLong(&ok);
    // A missing, unreadable, zero or negative setting falls back to the built-in size;
    // sendArchive() divides by this value, so it must stay above zero.
    m_partSize = ok && part > 0 ? part : UPLOAD_FILE_PART_SIZE;
    qCDebug(lcTraining) << "url=" << m_url;
}

void FileUpload::archiveEntries(const QStringList &files, QStringList *paths, QStringList *names)
{
    // Numbers the source folders in order of first appearance and uses the number as folder name
    // in the zip, so equal file names do not clash: /a/x.png and /b/x.png become 0/x.png and
    // 1/x.png.
    QHash<QString, int> folders;
    for (const QString &file : files) {
        const QFileInfo fi(file);
        const QString folder = fi.absolutePath();
        if (!folders.contains(folder))
            folders.insert(folder, folders.size());
        const QString prefix = QString::number(folders.value(folder)) + QLatin1Char('/');
        *paths << file;
        *names << prefix + fi.fileName();
        // Only the last suffix is dropped, so a.b.png looks for a.b.json. When x.png and x.jpg
        // share one x.json, the name test keeps it from being packed twice.
        const QString json = folder + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".json");
        if (QFileInfo::exists(json) && !names->contains(prefix + QFileInfo(json).fileName())) {
            *paths << json;
            *names << prefix + QFileInfo(json).fileName();
        }
    }
}

// Reads in 64 KB blocks, so memory use does not grow with the archive. An empty result means that
// opening or reading failed; an empty file still has a digest.
QString FileUpload::md5Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    char buf[65536];
    for (;;) {
        const qint64 n = file.read(buf, sizeof buf);
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        hash.addData(buf, int(n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Several chunks can fail in one upload, but the flag lets only the first call emit the signal.
void FileUpload::fail(const QString &msg)
{
    if (m_ended)
        return;
    m_ended = true;
    emit uploadFinished(false, msg);
}

void FileUpload::doUpload()
{
    const QString dir = TrainProjectInfo::instance()->typeDir();
    m_zipPath = dir + QStringLiteral("image.zip");
    // An old archive must never be sent in place of a failed pack.
    QFile::remove(m_zipPath);
    if (dir.isEmpty()) {
        fail(QStringLiteral("File Open fault"));
        return;
    }
    QStringList paths, names;
    archiveEntries(m_fileList, &paths, &names);
    // Packing and hashing hundreds of megabytes must not stall the window.
    const QString zip = m_zipPath;
    auto *watcher = new QFutureWatcher<QString>(this);
    // Connected before setFuture(), so that even a very quick pack cannot finish unnoticed.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher]() {
        watcher->deleteLater();
        sendArchive(watcher->result());
    });
    // The worker captures copies and not this object, so it touches no member while it runs.
    watcher->setFuture(QtConcurrent::run([zip, paths, names]() {
        return VXZip::compressFiles(zip, paths, names) ? md5Of(zip) : QString();
    }));
}

void FileUpload::sendArchive(const QString &md5)
{
    m_md5 = md5;
    if (m_md5.isEmpty()) {
        qCWarning(lcTraining) << "cannot pack or read" << m_zipPath;
        fail(QStringLiteral("File Open fault"));
        return;
    }
    const qint64 size = QFileInfo(m_zipPath).size();
    // Rounds up: with a part size of 4, 9 bytes give (9 + 3) / 4 = 3 chunks and 8 bytes give 2. An
    // empty file gives 0 and takes the single-request path below.
    m_totalChunks = (size + m_partSize - 1) / m_partSize;
    qCDebug(lcTraining) << "fileSize=" << size << "m_totalChunks=" << m_totalChunks << "md5=" << m_md5;
    // Has to be set before anything is sent, since mergeFile() reads the digest from the project
    // info.
    TrainProjectInfo::instance()->setDatasetMd5(m_md5);
    emit uploadProgress(m_totalChunks == 1 ? 33 : 10);

    if (m_totalChunks <= 1) {
        QFile file(m_zipPath);
        if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("File Open fault"));
            return;
        }
        FilePartUpload::send(m_http, m_url, file.readAll(), m_md5, 0,
                             TrainingHttp::settingMs(QStringLiteral("partTimeoutMs"), 0),
                             [this](bool ok, const QString &msg) {
            if (!ok) {
                fail(msg);
                return;
            }
            emit uploadProgress(66);
            mergeFile();
        });
        return;
    }
    // The states must be sized before the first startPart(), which writes its entry. Each lane
    // starts with the chunk of its own number.
    m_chunkStates = QVector<UPLOAD_STATUS>(int(m_totalChunks), NotUpload);
    const int lanes = int(qMin<qint64>(m_totalChunks, Lanes));
    for (int i = 0; i < lanes; ++i) {
        if (!startPart(i)) {
            fail(QStringLiteral("File Open fault"));
            return;
        }
    }
}

bool FileUpload::startPart(int index)
{
    QFile file(m_zipPath);
    // Every part opens the file anew, so lanes share no read position. The last chunk is simply
    // shorter, as read() returns what is left.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(index * m_partSize))
        return false;
    const QByteArray data = file.read(m_partSize);
    qCDebug(lcTraining) << "part[" << index << "] read data len [" << data.size() << "]";
    auto *part = new FilePartUpload(data, m_url, index, m_md5, this);
    connect(part, &FilePartUpload::uploadFinished, this, [this, part](int i, bool ok, const QString &msg) {
        part->deleteLater();
        partFinished(i, ok, msg);
    });
    // Marked before sending, so that the result set by partFinished() is never overwritten.
    m_chunkStates[index] = Uploading;
    part->doUpload();
    return true;
}

void FileUpload::partFinished(int index, bool success, const QString &msg)
{
    m_chunkStates[index] = success ? UploadSucc : UploadFailed;
    if (!success)
        m_errorMsg = msg;
    bool anyUploading = false, anyFailed = false;
    int succeeded = 0;
    for (UPLOAD_STATUS s : qAsConst(m_chunkStates)) {
        anyUploading = anyUploading || s == Uploading;
        anyFailed = anyFailed || s == UploadFailed;
        succeeded += s == UploadSucc ? 1 : 0;
    }
    // Chunks fill the range from 10 to 90: 2 of 8 give 10 + 80 * 2 / 8 = 30. The merge brings the
    // 100.
    emit uploadProgress(qlonglong(10.0 + 80.0 * succeeded / double(m_totalChunks)));
    if (succeeded == m_totalChunks) {
        mergeFile();
        return;
    }
    // After a failure no further chunk is started. The chunks still under way run out, and the
    // last of them reports the most recent error.
    if (anyFailed) {
        if (!anyUploading)
            fail(m_errorMsg);
        return;
    }
    // A lane goes on in steps of Lanes, so no two lanes take the same chunk: with 4 lanes, chunk 1
    // is followed by 5 and 9.
    if (index + Lanes < m_totalChunks && !startPart(index + Lanes))
        fail(QStringLiteral("File Open fault"));
}

void FileUpload::mergeFile()
{
    QUrl url(TrainingHttp::baseUrl() + QStringLiteral("/file/merge/dataset"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("md5"), TrainProjectInfo::instance()->datasetMd5());
    url.setQuery(q);
    m_http->get(url, [this](const QString &netError, const QByteArray &bytes) {
        if (!netError.isEmpty()) {
            fail(netError);
            return;
        }
        const TrainingReply r = TrainingReply::parse(bytes);
        if (!r.ok()) {
            fail(r.failureText());
            return;
        }
        emit uploadProgress(100);
        m_ended = true;
        emit uploadFinished(true, r.message);
    });
}
