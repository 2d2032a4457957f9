#include "vxsavelog.h"

#include "vxuihelper.h"
#ifndef VX_LOG_NO_FORWARDER
#include "vxsendlog.h"
#endif

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cstdio>

namespace {
VXSaveLog *g_log = nullptr;
QMutex g_createMutex;

QMutex &handlerMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // A message raised while this thread is already writing one (the socket or the file
    // complaining) must not wait for the mutex it holds.
    static thread_local bool inside = false;
    if (inside) {
        fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        return;
    }
    inside = true;
    // Threads in the handler, this one included: the last one in a run of concurrent lines
    // flushes them all, so a line is on disk when no thread is logging any more, and eight
    // logging threads do not take turns through one write call each.
    static std::atomic<int> logging{0};
    logging.fetch_add(1, std::memory_order_acq_rel);
    VXSaveLog *log = VXSaveLog::instance();
    // Formatted outside the lock: only the write is taken in turn.
    const QString line = log->formatLine(type, context, msg);
    {
        QMutexLocker lock(&handlerMutex());
        if (!line.isNull())
            log->append(line, false);
        // An error or a fatal line is on disk before its caller goes on (or aborts).
        if (logging.load(std::memory_order_acquire) == 1 || type == QtCriticalMsg || type == QtFatalMsg)
            log->flushFile();
        logging.fetch_sub(1, std::memory_order_acq_rel);
    }
    inside = false;
}

VXSaveLog *VXSaveLog::instance()
{
    if (!g_log) {
        QMutexLocker lock(&g_createMutex);
        if (!g_log)
            g_log = new VXSaveLog;
    }
    return g_log;
}

VXSaveLog::VXSaveLog() : QObject(nullptr)
{
    m_path = QCoreApplication::applicationDirPath();
    const QString file = QCoreApplication::applicationFilePath();
    m_name = file.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
#ifndef VX_LOG_NO_FORWARDER
    connect(this, &VXSaveLog::send, VXSendLog::instance(), &VXSendLog::send);
#endif
}

VXSaveLog::~VXSaveLog()
{
    if (m_file.isOpen())
        m_file.close();
}

void VXSaveLog::start()
{
    if (m_started)
        return;
    m_started = true;
    qInstallMessageHandler(logMessageHandler);
}

void VXSaveLog::stop()
{
    if (!m_started)
        return;
    m_started = false;
    {
        QMutexLocker lock(&handlerMutex());
        clear();
    }
    qInstallMessageHandler(nullptr);
}

void VXSaveLog::clear()
{
    m_row = 0;
    m_fileName.clear();
    if (m_file.isOpen())
        m_file.close();
}

void VXSaveLog::setMaxRow(int maxRow)
{
    if (maxRow < 0)
        return;
    m_maxRow = maxRow;
    clear();
}

void VXSaveLog::setMaxSize(int maxSize)
{
    if (maxSize < 0)
        return;
    m_maxSize = maxSize;
    clear();
}

#ifndef VX_LOG_NO_FORWARDER
void VXSaveLog::setListenPort(int listenPort) { VXSendLog::instance()->setListenPort(listenPort); }

void VXSaveLog::setToNet(bool toNet)
{
    m_toNet = toNet;
    if (toNet)
        VXSendLog::instance()->start();
    else
        VXSendLog::instance()->stop();
}

void VXSaveLog::setMsgLevel(const QString &level)
{
    setMsgType(level == QLatin1String("1") ? 31 : 29);
}
#endif

void VXSaveLog::setUseContext(bool useContext) { m_useContext = useContext; }

void VXSaveLog::setPath(const QString &path)
{
    m_path = path;
    VXUIHelper::deleteFiles(path, 7);
}

void VXSaveLog::setName(const QString &name) { m_name = name; }
void VXSaveLog::setMsgType(MsgType msgType) { m_msgType = msgType; }

QString VXSaveLog::timeStamp()
{
#ifdef VX_LOG_NO_FORWARDER
    // The updater's lines carry whole seconds only.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
#else
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now / 1000;
    // Per thread: lines are formatted before the handler's lock is taken.
    thread_local qint64 stampSecond = -1;
    thread_local QString stampPrefix;
    if (second != stampSecond) {
        stampSecond = second;
        stampPrefix = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss."));
    }
    const int ms = int(now % 1000);
    QString stamp = stampPrefix;
    stamp += QLatin1Char(char('0' + ms / 100));
    stamp += QLatin1Char(char('0' + ms / 10 % 10));
    stamp += QLatin1Char(char('0' + ms % 10));
    return stamp;
#endif
}

void VXSaveLog::handleMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &msg)
{
    const QString line = formatLine(type, context, msg);
    if (!line.isNull())
        append(line, false); // the handler flushes (logMessageHandler)
}

QString VXSaveLog::formatLine(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    const char *prefix = nullptr;
    switch (type) {
    case QtDebugMsg:
        prefix = (m_msgType & Debug) ? "[Debug] " : nullptr;
        break;
    case QtInfoMsg:
        prefix = (m_msgType & Info) ? "[Infox] " : nullptr;
        break;
    case QtWarningMsg:
        prefix = (m_msgType & Warning) ? "[Warnx] " : nullptr;
        break;
    case QtCriticalMsg:
        prefix = (m_msgType & Critical) ? "[Error] " : nullptr;
        break;
    case QtFatalMsg:
        prefix = (m_msgType & Fatal) ? "[Fatal] " : nullptr;
        break;
    }
    if (!prefix)
        return QString();
    QString line;
    line.reserve(msg.size() + 40);
    line += QLatin1Char('[');
    line += timeStamp();
    line += QLatin1String("] ");
    line += QLatin1String(prefix);
    line += msg;
    if (m_useContext && context.line > 0) {
        line = QStringLiteral("[Filex] %1(%2:%3)\n%4")
                   .arg(QString::fromUtf8(context.function), QString::fromUtf8(context.file))
                   .arg(context.line)
                   .arg(line);
    }
    return line;
}

void VXSaveLog::save(const QString &content)
{
    append(content, true);
}

void VXSaveLog::flushFile()
{
    if (m_file.isOpen())
        m_file.flush();
}

void VXSaveLog::append(const QString &content, bool flush)
{
    if (m_toNet) {
        emit send(content);
        return;
    }
    if (m_maxRow > 0) {
        ++m_row;
        if (m_fileName.isEmpty() || m_row >= m_maxRow)
            rollOver();
    } else if (m_maxSize > 0) {
        if (m_fileName.isEmpty() || m_fileSize > qint64(m_maxSize) * 1024) {
            // A file is named by the second it is opened in, so a full file gets its
            // successor in the next second; until then its lines stay where they are, without
            // reading the local time and making the same name again for each one.
            const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
            if (m_fileName.isEmpty() || second != m_rollSecond) {
                m_rollSecond = second;
                rollOver();
            }
        }
    } else {
        openFile(QStringLiteral("%1/%2_%3.log").arg(m_path, m_name,
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }
    if (!m_file.isOpen())
        return;
    QByteArray bytes = content.toUtf8();
    bytes += '\n';
    const qint64 written = m_file.write(bytes);
    if (flush)
        m_file.flush();
    if (written > 0)
        m_fileSize += written;
}

void VXSaveLog::rollOver()
{
    m_row = 0;
    openFile(QStringLiteral("%1/%2_%3.log")
                 .arg(m_path, m_name,
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HH.mm.ss"))));
}

void VXSaveLog::openFile(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    if (m_file.isOpen())
        m_file.close();
    // Made when a file is opened, not looked up for every line.
    if (!QFileInfo(m_path).isDir())
        QDir().mkdir(m_path);
    m_file.setFileName(fileName);
    m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    m_fileSize = m_file.isOpen() ? m_file.size() : 0;
}
