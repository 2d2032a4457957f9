#include "ftplistcommand.h"

#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include "datachannel.h"
#include <QTimer>

FtpListCommand::FtpListCommand(QObject *parent, const QString &listDirectory, bool nameListOnly)
    : FtpCommand(parent)
    , m_listDirectory(listDirectory)
    , m_nameListOnly(nameListOnly)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &FtpListCommand::listNextBatch);
}

FtpListCommand::~FtpListCommand()
{
    if (m_started && m_sent150)
        emit reply(QStringLiteral("226 Closing data connection."));
}

bool FtpListCommand::startTransfer()
{
    QFileInfo info(m_listDirectory);
    if (!info.isReadable()) {
        emit reply(QStringLiteral("425 File or directory is not readable or doesn't exist."));
        m_socket->disconnectFromHost();
        return false;
    }
    m_sent150 = true;
    emit reply(QStringLiteral("150 File status okay; about to open data connection."));
    if (info.isDir())
        m_list = QDir(m_listDirectory).entryInfoList(QDir::AllEntries, QDir::Name | QDir::IgnoreCase);
    else
        m_list.append(info);
    m_index = 0;
    return true;
}

void FtpListCommand::beginTransfer()
{
    m_timer->start();
}

void FtpListCommand::listNextBatch()
{
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray block;
    const int end = qMin(m_index + 10, m_list.size());
    for (; m_index < end; ++m_index)
        block += fileListingString(m_list.at(m_index), m_nameListOnly, now).toUtf8();
    if (!block.isEmpty())
        m_socket->write(block);
    if (m_index >= m_list.size()) {
        m_list.clear();
        m_timer->stop();
        m_socket->disconnectFromHost();
    }
}

QString FtpListCommand::padLeft(const QString &s, int width)
{
    return s.rightJustified(width, QLatin1Char(' '), false);
}

QString FtpListCommand::fileListingString(const QFileInfo &fi, bool nameListOnly,
                                          const QDateTime &now)
{
    if (nameListOnly)
        return fi.fileName() + QStringLiteral("\r\n");

    QString line;
    line.reserve(80);
    line += fi.isSymLink() ? QLatin1Char('l') : fi.isDir() ? QLatin1Char('d') : QLatin1Char('-');
    static const struct {
        QFileDevice::Permission bit;
        char ch;
    } bits[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'},
    };
    const QFileDevice::Permissions perms = fi.permissions();
    for (const auto &b : bits)
        line += (perms & b.bit) ? QLatin1Char(b.ch) : QLatin1Char('-');

    QString owner = fi.owner();
    if (owner.isEmpty())
        owner = QStringLiteral("unknown");
    QString group = fi.group();
    if (group.isEmpty())
        group = QStringLiteral("unknown");
    line += QLatin1Char(' ') + padLeft(owner, 10);
    line += QLatin1Char(' ') + padLeft(group, 10);
    line += QLatin1Char(' ') + padLeft(QString::number(fi.size()), 14);

    const QDateTime modified = fi.lastModified();
    static const QLocale english(QLocale::English);
    const QString format = modified.date().year() == now.date().year()
        ? QStringLiteral("MMM dd hh:mm")
        : QStringLiteral("MMM dd  yyyy");
    line += QLatin1Char(' ') + english.toString(modified, format);
    line += QLatin1Char(' ') + fi.fileName() + QStringLiteral("\r\n");
    return line;
}
