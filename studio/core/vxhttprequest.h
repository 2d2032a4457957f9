#pragma once
#include "studio_core_global.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// One HTTP request at a time from its owner's thread: a JSON POST whose reply bytes go to
// a callback, or a download into a folder through a ".part" file with progress reports.
class STUDIO_CORE_EXPORT VXHttpRequest : public QObject
{
    Q_OBJECT
public:
    enum ErrorCode {
        NoError = 0,
        AlreadyRequesting = 1,
        UrlIsInvalid = 2,
        LocalDirIsInvalid = 3,
        CannotCreateLocalDir = 4,
        CannotRemoveFile = 5,
        NotAllowedToWriteFile = 6,
        NetworkError = 7,
        FileDoesNotExistOrIsCorrupted = 8,
        FileDoesNotEndWithSuffix = 9,
        CannotRenameFile = 10,
        Cancelled = 11,
    };
    Q_ENUM(ErrorCode)

    using ResultCallback = std::function<void(ErrorCode, const QByteArray &)>;
    using FinishCallback = std::function<void(ErrorCode, const QString &)>;
    using ProgressCallback = std::function<void(int)>;

    explicit VXHttpRequest(QObject *parent = nullptr);
    ~VXHttpRequest() override;

    void post(const QUrl &url, const QByteArray &body, const ResultCallback &result,
              const ProgressCallback &progress = {}, int timeoutMs = 30000);
    void download(const QUrl &url, const QString &folder, const FinishCallback &finished,
                  const ProgressCallback &progress = {}, const QString &fileName = QString(),
                  qint64 expectedSize = 0, int timeoutMs = 30000);
    static bool checkFileMd5(const QString &path, const QString &expected, bool removeOnMismatch);

    bool isRequesting() const;
    // Why the last download ended NotAllowedToWriteFile after it began: the file and the
    // error (a full volume, a size limit); empty otherwise.
    QString writeError() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
