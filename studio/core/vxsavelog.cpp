#include "vxsavelog.h"

#include "vxuihelper.h"
#ifndef VX_LOG_NO_FORWARDER
#include "vxsendlog.h"
#endif

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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
    {
        QMutexLocker lock(&handlerMutex());
        VXSaveLog::instance()->handleMessage(type, context, msg);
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
    if (second != m_stampSecond) {
        m_stampSecond = second;
        m_stampPrefix = QDateTime::fromMSecsSinceEpoch(second * 1000)
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss."));
    }
    const int ms = int(now % 1000);
    QString stamp = m_stampPrefix;
    stamp += QLatin1Char(char('0' + ms / 100));
    stamp += QLatin1Char(char('0' + ms / 10 % 10));
    stamp += QLatin1Char(char('0' + ms % 10));
    return stamp;
#endif
}

void VXSaveLog::handleMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &msg)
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
        return;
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
    save(line);
}

void VXSaveLog::save(const QString &content)
{
    if (m_toNet) {
        emit send(content);
        return;
    }
    if (!QFileInfo(m_path).isDir())
        QDir().mkdir(m_path);

    if (m_maxRow > 0) {
        ++m_row;
        if (m_fileName.isEmpty() || m_row >= m_maxRow)
            rollOver();
    } else if (m_maxSize > 0) {
        if (m_fileName.isEmpty() || m_fileSize > qint64(m_maxSize) * 1024)
            rollOver();
    } else {
        openFile(QStringLiteral("%1/%2_%3.log").arg(m_path, m_name,
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }
    if (!m_file.isOpen())
        return;
    QByteArray bytes = content.toUtf8();
    bytes += '\n';
    const qint64 written = m_file.write(bytes);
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
    m_file.setFileName(fileName);
    m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    m_fileSize = m_file.isOpen() ? m_file.size() : 0;
}
