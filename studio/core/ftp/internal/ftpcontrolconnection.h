#pragma once
#include "studio_core_ftp_global.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class DataConnection;
class FtpCommand;
class FtpServer;
class QSslSocket;

// One client's control channel: the login, the current folder and the command set.
class STUDIO_CORE_FTP_TEST_EXPORT FtpControlConnection : public QObject
{
    Q_OBJECT
public:
    FtpControlConnection(FtpServer *parent, QSslSocket *socket, const QString &rootPath,
                         const QString &userName = QString(), const QString &password = QString(),
                         bool readOnly = false);
    ~FtpControlConnection() override;

    // Control lines longer than this are refused and the connection closes.
    static constexpr int maxLineLength = 8192;

    // Splits a line into the upper-cased command word and its argument.
    static void parseCommand(const QString &entireCommand, QString *command, QString *commandParameters);
    // Maps an FTP path (absolute, or relative to currentDirectory) into rootPath. The
    // result always lies lexically inside rootPath; ftpPath, when given, receives the
    // clean absolute FTP form.
    static QString toLocalPath(const QString &rootPath, const QString &currentDirectory,
                               const QString &fileName, QString *ftpPath = nullptr);
    // True when the existing part of localPath, symbolic links resolved, lies inside rootPath.
    static bool isInsideRoot(const QString &rootPath, const QString &localPath);
    static bool hasControlCharacter(const QString &text);

public slots:
    void reply(const QString &replyCode);

private slots:
    void acceptNewData();
    void disconnectFromHost();

private:
    void processCommand(const QString &entireCommand);
    QString toLocalPath(const QString &fileName, QString *ftpPath = nullptr) const;
    bool mapUsable(const QString &fileName, QString *localPath, QString *ftpPath = nullptr) const;
    void startOrScheduleCommand(FtpCommand *ftpCommand);
    void startTls();
    void changeDirectory(const QString &directory);
    void renameTo(const QString &toPath);
    void enterPassiveMode();
    void enterActiveMode(const QString &addressAndPort);
    void startListing(const QString &path, bool nameListOnly);
    void startRetrieve(const QString &path);
    void startStore(const QString &path);
    void startAppend(const QString &path);
    void makeDirectory(const QString &path);
    void fileSize(const QString &path);
    void removePath(const QString &path, bool directory);
    void quit();
    qint64 restartOffset() const;
    bool uploadRefusedForSpace(const QString &fileName);
    // An upload's index row is written in the background: its 226, anything after it and the
    // next command wait until the row is on disk.
    void indexStored(const QString &fileName, const QString &stamp);
    void indexWritten(const QList<quint64> &tickets);

    FtpServer *m_server;
    QSslSocket *m_socket;
    DataConnection *m_dataConnection;
    QString m_currentDirectory = QStringLiteral("/");
    QString m_lastProcessedCommand;
    QString m_rootPath;
    QString m_userName;
    QString m_password;
    bool m_readOnly;
    bool m_isLoggedIn = false;
    bool m_encryptDataConnection = false;
    bool m_scheduled = false;
    bool m_closing = false;
    QSet<quint64> m_indexPending;
    bool m_indexWatched = false;
    QStringList m_heldReplies;
    bool m_disconnectHeld = false;
};
