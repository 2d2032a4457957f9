/*
 * Serves one FTP client: it reads command lines from the control socket, dispatches them in
 * processCommand() and answers through reply(). Client paths pass through mapUsable(), which
 * confines them to the root folder, and transfers go through startOrScheduleCommand() to the
 * DataConnection, which needs a preceding PASV or PORT. m_lastProcessedCommand links the commands
 * that work in pairs: USER with PASS, RNFR with RNTO, and REST with a transfer. While
 * m_indexPending holds tickets of stored uploads, replies are held back and no further command is
 * read; indexWritten() releases both.
 */
#include "ftpcontrolconnection.h"

#include "dataconnection.h"
#include "ftplistcommand.h"
#include "ftplogging.h"
#include "ftpretrcommand.h"
#include "ftpserver.h"
#include "ftpstorage.h"
#include "ftpstorcommand.h"
#include "sslserver.h"

#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTextStream>
#include <QTimer>

#include <utility>

namespace {

const QString kUnavailable = QStringLiteral("550 Requested action not taken; file unavailable.");
const QString kOk = QStringLiteral("200 Command okay.");
const QString kDone = QStringLiteral("250 Requested file action okay, completed.");
const QString kPending = QStringLiteral("350 Requested file action pending further information.");
const QString kNoData = QStringLiteral("425 Can't open data connection.");
const QString kNotImplemented = QStringLiteral("502 Command not implemented.");

bool isOneOf(const QString &command, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (command == QLatin1String(w))
            return true;
    return false;
}

} // namespace

FtpControlConnection::FtpControlConnection(FtpServer *parent, QSslSocket *socket,
                                           const QString &rootPath, const QString &userName,
                                           const QString &password, bool readOnly)
    : QObject(parent)
    , m_server(parent)
    , m_socket(socket)
    , m_rootPath(rootPath)
    , m_userName(userName)
    , m_password(password)
    , m_readOnly(readOnly)
{
    m_socket->setParent(this);
    // Replies are short lines the client waits for; with Nagle the 226 that follows a 150
    // at once would wait for the client's delayed ACK (40 ms on every transfer).
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // With a pass already scheduled, new data needs no call of its own; reading here would process
    // a second line in the same pass.
    connect(m_socket, &QIODevice::readyRead, this, [this] {
        if (!m_scheduled)
            acceptNewData();
    });
    connect(m_socket, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
    m_dataConnection = new DataConnection(this, &m_server->tlsIdentity(), m_socket->peerAddress());
    reply(QStringLiteral("220 Welcome to QFtpServer."));
}

FtpControlConnection::~FtpControlConnection()
{
    // Transfers still send their closing replies through this object: end them first.
    delete m_dataConnection;
    // Commands accepted by the data connection were reparented to it and are gone by now; this
    // ends any still parented here.
    qDeleteAll(findChildren<FtpCommand *>(QString(), Qt::FindDirectChildrenOnly));
}

// Handles at most one line per call. While an upload waits for its index row, commands stay unread
// in the socket.
void FtpControlConnection::acceptNewData()
{
    m_scheduled = false;
    if (m_closing || !m_indexPending.isEmpty())
        return;
    if (!m_socket->canReadLine()) {
        // The 2 allows for CR and LF. An unfinished line beyond that can no longer become a valid
        // one, and waiting for its end would let the buffer grow without limit.
        if (m_socket->bytesAvailable() > maxLineLength + 2) {
            m_closing = true;
            reply(QStringLiteral("500 Command line too long."));
            disconnectFromHost();
        }
        return;
    }
    const QByteArray raw = m_socket->readLine(maxLineLength + 3);
    // A line over the limit comes back cut, without its newline. Its rest must not be taken for a
    // new command, so the connection ends.
    if (!raw.endsWith('\n')) {
        m_closing = true;
        reply(QStringLiteral("500 Command line too long."));
        disconnectFromHost();
        return;
    }
    processCommand(QString::fromUtf8(raw.constData(), raw.size()).trimmed());
    // One line per event-loop pass, so a pipelining client cannot starve the others.
    if (!m_closing && !m_scheduled && m_socket->canReadLine()) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &FtpControlConnection::acceptNewData);
    }
}

void FtpControlConnection::disconnectFromHost()
{
    // A QUIT during an upload closes after the upload's 226, which waits for its index row.
    if (!m_indexPending.isEmpty()) {
        // indexWritten() calls again when the last ticket is done.
        m_disconnectHeld = true;
        return;
    }
    m_socket->disconnectFromHost();
}

// Watching starts with the first upload and before the ticket is queued, so its completion cannot
// be missed. Once the ticket is in the set, reply() stores answers instead of sending them.
void FtpControlConnection::indexStored(const QString &fileName, const QString &stamp)
{
    if (!m_indexWatched) {
        m_indexWatched = true;
        FtpStorage::whenIndexed(this, [this](const QList<quint64> &tickets) { indexWritten(tickets); });
    }
    m_indexPending.insert(FtpStorage::queueIndexUpload(fileName, stamp));
}

// Tickets that are not ours are simply not found in the set. Replies are released only when every
// upload of this connection has its row.
void FtpControlConnection::indexWritten(const QList<quint64> &tickets)
{
    if (m_indexPending.isEmpty())
        return;
    for (const quint64 ticket : tickets)
        m_indexPending.remove(ticket);
    if (!m_indexPending.isEmpty())
        return;
    // The set is empty at this point, so reply() writes these to the socket, in the order they
    // were made.
    const QStringList held = std::exchange(m_heldReplies, QStringList());
    for (const QString &code : held)
        reply(code);
    if (std::exchange(m_disconnectHeld, false)) {
        disconnectFromHost();
        return;
    }
    // Lines that arrived during the wait have had their readyRead, which acceptNewData() ignored.
    // Without this pass they would lie unread until the client sent more.
    if (!m_scheduled && m_socket->canReadLine()) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &FtpControlConnection::acceptNewData);
    }
}

// Splits at the first space only, so names with spaces survive: "retr my file.txt" gives RETR and
// "my file.txt". Without a space the parameters are empty.
void FtpControlConnection::parseCommand(const QString &entireCommand, QString *command,
                                        QString *commandParameters)
{
    const int pos = entireCommand.indexOf(QLatin1Char(' '));
    if (pos < 0) {
        *command = entireCommand.trimmed().toUpper();
        commandParameters->clear();
    } else {
        *command = entireCommand.left(pos).trimmed().toUpper();
        *commandParameters = entireCommand.mid(pos + 1).trimmed();
    }
}

// Resolves the name as text, without touching the disk. With root /srv/ftp and current directory
// /img, "../log/./a.txt" becomes /srv/ftp/log/a.txt, and ftpPath receives /log/a.txt. Links are
// not considered here; isInsideRoot() deals with them.
QString FtpControlConnection::toLocalPath(const QString &rootPath, const QString &currentDirectory,
                                          const QString &fileName, QString *ftpPath)
{
    QString path = fileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path = currentDirectory + QLatin1Char('/') + path;
    QStringList kept;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // A ".." at the top has nothing to remove and is dropped, so the result cannot climb
            // above the root.
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    const QString joined = kept.join(QLatin1Char('/'));
    if (ftpPath)
        *ftpPath = QLatin1Char('/') + joined;
    return QDir::cleanPath(rootPath + QLatin1Char('/') + joined);
}

// Checks where the path really leads once links are resolved. A target that does not exist yet, as
// for uploads and MKD, is judged by its nearest existing ancestor.
bool FtpControlConnection::isInsideRoot(const QString &rootPath, const QString &localPath)
{
    const QString root = QFileInfo(rootPath).canonicalFilePath();
    // A root folder that does not exist gives an empty string, and every path is then refused.
    if (root.isEmpty())
        return false;
    QString path = localPath;
    for (;;) {
        const QFileInfo info(path);
        // exists() is false for a dangling link. Without the second test the loop would climb past
        // it and accept the path by its parent, although a write would follow the link.
        if (info.exists() || info.isSymLink()) {
            const QString canonical = info.canonicalFilePath(); // empty for a dangling link
            if (canonical.isEmpty())
                return false;
            // The slash keeps siblings out: with root /srv/ftp, a plain prefix test would also
            // accept /srv/ftp2. A root of "/" already ends in one.
            return canonical == root
                || canonical.startsWith(root.endsWith(QLatin1Char('/')) ? root
                                                                         : root + QLatin1Char('/'));
        }
        const QString parent = info.path();
        // At the top of the file system a path is its own parent; without this the loop would not
        // end.
        if (parent == path || parent.isEmpty())
            return false;
        path = parent;
    }
}

// Paths are echoed in the replies to PWD and MKD, where a line break character inside a name would
// garble the reply.
bool FtpControlConnection::hasControlCharacter(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return true;
    return false;
}

QString FtpControlConnection::toLocalPath(const QString &fileName, QString *ftpPath) const
{
    const QString local = toLocalPath(m_rootPath, m_currentDirectory, fileName, ftpPath);
    qCDebug(lcFtp) << "FtpControlConnection::toLocalPath... to local path" << fileName << "->"
                   << local;
    return local;
}

// Gate for every path a client sends. On false localPath may still be filled, with a path outside
// the root, so callers must refuse or clear it.
bool FtpControlConnection::mapUsable(const QString &fileName, QString *localPath,
                                     QString *ftpPath) const
{
    if (hasControlCharacter(fileName))
        return false;
    *localPath = toLocalPath(fileName, ftpPath);
    return isInsideRoot(m_rootPath, *localPath);
}

void FtpControlConnection::reply(const QString &replyCode)
{
    qCDebug(lcFtp) << "FtpControlConnection::reply... reply" << replyCode;
    // Later replies queue up behind the held ones too, which keeps them in the order of their
    // commands.
    if (!m_indexPending.isEmpty()) {
        m_heldReplies << replyCode;
        return;
    }
    // Transfers ended during teardown still reply when the client may be gone; such replies are
    // dropped.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write((replyCode + QStringLiteral("\r\n")).toUtf8());
}

void FtpControlConnection::processCommand(const QString &entireCommand)
{
    QString command;
    QString commandParameters;
    parseCommand(entireCommand, &command, &commandParameters);
    qCDebug(lcFtp) << "FtpControlConnection::processCommand... command"
                   << (command == QLatin1String("PASS") ? QStringLiteral("PASS ***")
                                                        : entireCommand);

    // The list names what needs a login. Other words fall through, so USER, PASS, QUIT, AUTH and
    // FEAT work before it, and unknown commands get 502 rather than 530.
    if (!m_isLoggedIn
        && isOneOf(command, {"PWD", "CWD", "TYPE", "PORT", "PASV", "LIST", "RETR", "REST", "NLST",
                             "SIZE", "SYST", "PROT", "CDUP", "OPTS", "PBSZ", "NOOP", "STOR", "MKD",
                             "RMD", "DELE", "RNFR", "RNTO", "APPE"})) {
        reply(QStringLiteral("530 You must log in first."));
        return;
    }
    if (m_readOnly && isOneOf(command, {"STOR", "MKD", "RMD", "DELE", "RNFR", "RNTO", "APPE"})) {
        reply(QStringLiteral("550 Can't do that in read-only mode."));
        return;
    }

    if (command == QLatin1String("USER")) {
        reply(QStringLiteral("331 User name OK, need password."));
    } else if (command == QLatin1String("PASS")) {
        QString lastCommand;
        QString lastParameters;
        // USER itself checks nothing. The name is compared here, together with the password, so a
        // wrong name and a wrong password get the same answer. USER must be the command directly
        // before; even a NOOP between them makes the login fail.
        parseCommand(m_lastProcessedCommand, &lastCommand, &lastParameters);
        if (lastCommand == QLatin1String("USER") && lastParameters == m_userName
            && commandParameters == m_password) {
            m_isLoggedIn = true;
            reply(QStringLiteral("230 You are logged in."));
        } else {
            reply(QStringLiteral("530 User name or password was incorrect."));
        }
    } else if (command == QLatin1String("QUIT")) {
        quit();
    } else if (command == QLatin1String("AUTH") && commandParameters.toUpper() == QLatin1String("TLS")) {
        startTls();
    } else if (command == QLatin1String("FEAT")) {
        // Written directly because it spans several lines. This cannot overtake held replies,
        // since no command is processed while any are waiting.
        m_socket->write("211-Features:\r\n UTF8\r\n AUTH TLS\r\n PBSZ\r\n PROT\r\n211 End\r\n");
    } else if (command == QLatin1String("PWD")) {
        reply(QStringLiteral("257 \"%1\"").arg(m_currentDirectory));
    } else if (command == QLatin1String("CWD")) {
        changeDirectory(commandParameters);
    } else if (command == QLatin1String("TYPE")) {
        // Accepted for every type, and nothing is recorded.
        reply(kOk);
    } else if (command == QLatin1String("PORT")) {
        enterActiveMode(commandParameters);
    } else if (command == QLatin1String("PASV")) {
        enterPassiveMode();
    } else if (command == QLatin1String("LIST")) {
        startListing(commandParameters, false);
    } else if (command == QLatin1String("RETR")) {
        startRetrieve(commandParameters);
    } else if (command == QLatin1String("REST")) {
        // Only acknowledged here; the transfer command that follows reads the offset back through
        // restartOffset().
        reply(kPending);
    } else if (command == QLatin1String("NLST")) {
        startListing(commandParameters, true);
    } else if (command == QLatin1String("SIZE")) {
        fileSize(commandParameters);
    } else if (command == QLatin1String("SYST")) {
        reply(QStringLiteral("215 UNIX"));
    } else if (command == QLatin1String("PROT")) {
        // The level is passed on by the next PASV or PORT; a data connection already prepared
        // keeps the level it was given.
        const QString level = commandParameters.toUpper();
        if (level == QLatin1String("C")) {
            m_encryptDataConnection = false;
            reply(kOk);
        } else if (level == QLatin1String("P")) {
            m_encryptDataConnection = true;
            reply(kOk);
        } else {
            reply(kNotImplemented);
        }
    } else if (command == QLatin1String("CDUP")) {
        if (m_currentDirectory == QLatin1String("/"))
            reply(kDone);
        else
            changeDirectory(QStringLiteral(".."));
    } else if (command == QLatin1String("OPTS") && commandParameters.toUpper() == QLatin1String("UTF8 ON")) {
        reply(kOk);
    } else if (command == QLatin1String("PBSZ") && commandParameters == QLatin1String("0")) {
        reply(kOk);
    } else if (command == QLatin1String("NOOP")) {
        reply(kOk);
    } else if (command == QLatin1String("STOR")) {
        startStore(commandParameters);
    } else if (command == QLatin1String("MKD")) {
        makeDirectory(commandParameters);
    } else if (command == QLatin1String("RMD")) {
        removePath(commandParameters, true);
    } else if (command == QLatin1String("DELE")) {
        removePath(commandParameters, false);
    } else if (command == QLatin1String("RNFR")) {
        QString local;
        // Checks only that the path is acceptable. The name itself is taken again from this line
        // when RNTO follows.
        reply(mapUsable(commandParameters, &local) ? kPending : kUnavailable);
    } else if (command == QLatin1String("RNTO")) {
        renameTo(commandParameters);
    } else if (command == QLatin1String("APPE")) {
        startAppend(commandParameters);
    } else {
        reply(kNotImplemented);
    }
    // Set after the dispatch, so each handler above still sees the previous command. Lines refused
    // by the login and read-only checks are not recorded.
    m_lastProcessedCommand = entireCommand;
}

void FtpControlConnection::startTls()
{
    const FtpTlsIdentity &identity = m_server->tlsIdentity();
    if (!identity.isUsable()) {
        reply(QStringLiteral("431 Unable to accept security mechanism."));
        return;
    }
    // Must leave before encryption starts: the client waits for it in clear text before it begins
    // its handshake.
    reply(QStringLiteral("234 Initializing SSL connection."));
    // Whatever followed AUTH TLS in clear text must not be read as if it came protected.
    m_socket->readAll();
    SslServer::configureSocket(m_socket, identity);
    m_socket->startServerEncryption();
}

// A running transfer is allowed to finish, and the connection closes when its command is
// destroyed. A command still waiting for its data socket does not delay the close.
void FtpControlConnection::quit()
{
    reply(QStringLiteral("221 Quitting..."));
    FtpCommand *running = m_dataConnection->currentCommand();
    if (running && running->isStarted()) {
        connect(running, &QObject::destroyed, this, &FtpControlConnection::disconnectFromHost);
        return;
    }
    disconnectFromHost();
}

void FtpControlConnection::changeDirectory(const QString &directory)
{
    QString local;
    QString ftpPath;
    if (mapUsable(directory, &local, &ftpPath) && QFileInfo(local).isDir()) {
        // Stored as the client sees it, starting at "/", not as a local path. It changes only
        // after the checks, so a failed CWD leaves the directory as it was.
        m_currentDirectory = ftpPath;
        reply(kDone);
    } else {
        reply(kUnavailable);
    }
}

void FtpControlConnection::renameTo(const QString &toPath)
{
    QString lastCommand;
    QString fromPath;
    parseCommand(m_lastProcessedCommand, &lastCommand, &fromPath);
    QString from;
    QString to;
    // The source is mapped again, since RNFR kept no result. Comparing with the cleaned root stops
    // a client from renaming the root folder itself.
    if (lastCommand == QLatin1String("RNFR") && mapUsable(fromPath, &from) && mapUsable(toPath, &to)
        && from != QDir::cleanPath(m_rootPath) && QDir().rename(from, to)) {
        reply(kDone);
    } else {
        reply(kUnavailable);
    }
}

void FtpControlConnection::fileSize(const QString &path)
{
    QString local;
    if (mapUsable(path, &local) && QFileInfo::exists(local) && !QFileInfo(local).isDir())
        reply(QStringLiteral("213 %1").arg(QFileInfo(local).size()));
    else
        reply(kUnavailable);
}

void FtpControlConnection::makeDirectory(const QString &path)
{
    QString local;
    QString ftpPath;
    // mkdir() creates a single level, so a missing parent folder makes the command fail.
    if (mapUsable(path, &local, &ftpPath) && !QFileInfo::exists(local)
        && QDir(QFileInfo(local).path()).mkdir(QFileInfo(local).fileName())) {
        reply(QStringLiteral("257 \"%1\" created.").arg(ftpPath));
    } else {
        reply(kUnavailable);
    }
}

// RMD takes real directories only, and rmdir() refuses one that is not empty. DELE takes files and
// also links, removing the link and not its target; isDir() follows links, which is why
// isSymLink() is asked separately.
void FtpControlConnection::removePath(const QString &path, bool directory)
{
    QString local;
    bool ok = false;
    // The root folder itself, reached for instance as "/", cannot be removed.
    if (mapUsable(path, &local) && local != QDir::cleanPath(m_rootPath)) {
        const QFileInfo info(local);
        if (directory)
            ok = info.isDir() && !info.isSymLink() && QDir().rmdir(local);
        else
            ok = (info.isSymLink() || (info.exists() && !info.isDir())) && QFile::remove(local);
    }
    reply(ok ? kDone : kUnavailable);
}

// The offset counts only when REST is the command directly before the transfer, so PASV has to
// come before REST. "REST 1024" gives 1024; a missing or unreadable number gives 0, a transfer
// from the start.
qint64 FtpControlConnection::restartOffset() const
{
    QString command;
    QString parameters;
    parseCommand(m_lastProcessedCommand, &command, &parameters);
    if (command != QLatin1String("REST"))
        return 0;
    QTextStream stream(&parameters);
    qint64 offset = 0;
    stream >> offset;
    return stream.status() == QTextStream::Ok ? offset : 0;
}

void FtpControlConnection::startOrScheduleCommand(FtpCommand *ftpCommand)
{
    // Connected before the hand-over, because setCommand() may start the command at once if the
    // passive socket is already there.
    connect(ftpCommand, &FtpCommand::reply, this, &FtpControlConnection::reply);
    if (!m_dataConnection->setCommand(ftpCommand)) {
        // A rejected command has not changed owner.
        delete ftpCommand;
        reply(kNoData);
    }
}

void FtpControlConnection::enterPassiveMode()
{
    const int port = m_dataConnection->startPassiveListen(m_encryptDataConnection);
    // A dual-stack socket reports a mapped IPv6 address, while the 227 reply has room for IPv4
    // only. The port goes out as two bytes: 50000 becomes 195,80, as 195 * 256 + 80 = 50000.
    QString address = QHostAddress(m_socket->localAddress().toIPv4Address()).toString();
    address.replace(QLatin1Char('.'), QLatin1Char(','));
    reply(QStringLiteral("227 Entering Passive Mode (%1,%2,%3).")
              .arg(address)
              .arg(port / 256)
              .arg(port % 256));
}

void FtpControlConnection::enterActiveMode(const QString &addressAndPort)
{
    static const QRegularExpression exp(QStringLiteral("\\s*(\\d+,\\d+,\\d+,\\d+),(\\d+),(\\d+)"));
    const QRegularExpressionMatch m = exp.match(addressAndPort);
    if (!m.hasMatch()) {
        reply(kNotImplemented);
        return;
    }
    const QString host = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.'));
    const int port = m.captured(2).toInt() * 256 + m.captured(3).toInt();
    const QHostAddress target(host);
    // The target must be the client's own address; otherwise a client could make the server open
    // connections to other hosts. The tolerant comparison matches an IPv4 target with a peer
    // reported in mapped IPv6 form.
    if (target.isNull() || port <= 0 || port > 65535
        || !target.isEqual(m_socket->peerAddress(), QHostAddress::TolerantConversion)) {
        reply(kNotImplemented);
        return;
    }
    m_dataConnection->setActiveTarget(host, quint16(port), m_encryptDataConnection);
    reply(kOk);
}

void FtpControlConnection::startListing(const QString &path, bool nameListOnly)
{
    QString argument = path;
    // Some clients send the option of the Unix ls command along. "-l /img" lists /img and "-l"
    // alone the current directory; other options are taken as part of the name.
    if (argument.compare(QLatin1String("-L"), Qt::CaseInsensitive) == 0)
        argument.clear();
    else if (argument.startsWith(QLatin1String("-L "), Qt::CaseInsensitive))
        argument = argument.mid(3);
    QString local;
    if (!mapUsable(argument, &local))
        local.clear(); // an unreadable path: the listing answers 425 on its data connection
    startOrScheduleCommand(new FtpListCommand(this, local, nameListOnly));
}

void FtpControlConnection::startRetrieve(const QString &path)
{
    QString local;
    if (!mapUsable(path, &local) || QFileInfo(local).isDir())
        local.clear(); // cannot be opened: the download answers 550
    // m_lastProcessedCommand still holds the REST line here, as it is replaced only after the
    // handler returns.
    startOrScheduleCommand(new FtpRetrCommand(this, local, restartOffset()));
}

// Applies only under image strategy 0; with any other the upload goes ahead whatever the free
// space. Sends the refusal itself, so callers just return.
bool FtpControlConnection::uploadRefusedForSpace(const QString &fileName)
{
    if (FtpStorage::imageStrategy() != 0)
        return false;
    // A negative result, which stands for no information, counts as no free space.
    const qint64 available = qMax<qint64>(0, FtpStorage::availableBytes(fileName));
    if (available >= FtpStorage::reservedBytes())
        return false;
    reply(QStringLiteral("550 Insufficient disk space; cannot write files."));
    return true;
}

// Stores under a new name with the time in front, so a repeated upload of one name does not
// overwrite the earlier file unless both fall in the same millisecond. The name keeps the part
// before its first dot and the last suffix: "a.b.jpg" ends in "_a.jpg".
void FtpControlConnection::startStore(const QString &path)
{
    QString local;
    if (!mapUsable(path, &local) || restartOffset() != 0) {
        // A restarted STOR would write behind a hole of zeros in a brand-new file.
        reply(kUnavailable);
        return;
    }
    const QFileInfo info(local);
    // Read once, so the time in the file name and the stamp in the index agree.
    const QDateTime now = QDateTime::currentDateTime();
    const QString stored = QStringLiteral("%1/%2_%3.%4")
                               .arg(info.path(), now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")),
                                    info.baseName(), info.suffix());
    if (uploadRefusedForSpace(stored))
        return;
    auto *command = new FtpStorCommand(this, stored, false, 0);
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    // The index entry is queued only when the command reports the file stored, but carries the
    // time at which the upload was requested.
    connect(command, &FtpStorCommand::stored, this,
            [this, stamp](const QString &fileName) { indexStored(fileName, stamp); });
    startOrScheduleCommand(command);
}

// Unlike STOR, this writes to the name the client gave and accepts a restart offset.
void FtpControlConnection::startAppend(const QString &path)
{
    QString local;
    if (!mapUsable(path, &local) || QFileInfo(local).isDir()) {
        reply(kUnavailable);
        return;
    }
    // Checked before the command is created, so a refusal leaves the prepared data connection
    // available for the next transfer.
    if (uploadRefusedForSpace(local))
        return;
    auto *command = new FtpStorCommand(this, local, true, restartOffset());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    connect(command, &FtpStorCommand::stored, this,
            [this, stamp](const QString &fileName) { indexStored(fileName, stamp); });
    startOrScheduleCommand(command);
}
