#pragma once
#include "studio_training_global.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class TrainingHttp;

// Packs the training images with their annotation documents into "image.zip", hashes it,
// sends it whole or in parts (up to ten in flight) and asks the server to merge them.
class STUDIO_TRAINING_TEST_EXPORT FileUpload : public QObject
{
    Q_OBJECT
public:
    enum UPLOAD_STATUS { NotUpload = 0, Uploading = 1, UploadFailed = 2, UploadSucc = 3 };
    Q_ENUM(UPLOAD_STATUS)

    static constexpr qint64 UPLOAD_FILE_PART_SIZE = 52428800;
    static constexpr int Lanes = 10;

    explicit FileUpload(const QStringList &files, QObject *parent = nullptr);

    // The archive's entries: "<n>/<file name>" (n numbers the source folders) and the
    // image's annotation document beside it when there is one.
    static void archiveEntries(const QStringList &files, QStringList *paths, QStringList *names);
    static QString md5Of(const QString &path);
    QString zipPath() const { return m_zipPath; }
    qint64 partSize() const { return m_partSize; }

public slots:
    void doUpload();

signals:
    void uploadProgress(qlonglong persent);
    void uploadFinished(bool success, const QString &msg);

private:
    void sendArchive(const QString &md5);
    void partFinished(int index, bool success, const QString &msg);
    bool startPart(int index);
    void mergeFile();
    void fail(const QString &msg);

    qint64 m_totalChunks = 0;
    QStringList m_fileList;
    QString m_url;
    TrainingHttp *m_http;
    QVector<UPLOAD_STATUS> m_chunkStates;
    QString m_errorMsg;
    QString m_zipPath;
    QString m_md5;
    qint64 m_partSize = UPLOAD_FILE_PART_SIZE;
    bool m_ended = false;
};
